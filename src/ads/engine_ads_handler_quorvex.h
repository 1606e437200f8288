#pragma once
// The EngineAds network's adapter. Its sandbox network arrives with the ad mediation; until then
// Initialize only records that the start-up asked for it.

#include "framework/handler_instance.h"

namespace ads {

class EngineAdsHandler_Quorvex : public framework::HandlerInstance<EngineAdsHandler_Quorvex> {
 public:
  bool isIntialized = false;

  void Initialize();
};

}  // namespace ads
