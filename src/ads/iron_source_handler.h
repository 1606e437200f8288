#pragma once
// The IronSource network's adapter. Its sandbox network arrives with the ad mediation; until then
// Initialize only records that the start-up asked for it.

#include "framework/handler_instance.h"

namespace ads {

class IronSourceHandler : public framework::HandlerInstance<IronSourceHandler> {
 public:
  void Initialize();
};

}  // namespace ads
