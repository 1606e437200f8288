#pragma once
// The FacebookAds network's adapter. Its sandbox network arrives with the ad mediation; until then
// Initialize only records that the start-up asked for it.

#include "framework/handler_instance.h"

namespace ads {

class FacebookAdsHandler : public framework::HandlerInstance<FacebookAdsHandler> {
 public:
  void Initialize();
};

}  // namespace ads
