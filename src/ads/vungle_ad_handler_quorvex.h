#pragma once
// The Vungle network's adapter. Its sandbox network arrives with the ad mediation; until then
// Initialize only records that the start-up asked for it.

#include "framework/handler_instance.h"

namespace ads {

class VungleAdHandler_Quorvex : public framework::HandlerInstance<VungleAdHandler_Quorvex> {
 public:
  void Initialize();
};

}  // namespace ads
