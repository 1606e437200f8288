#pragma once
// Shows the star-rating panel in place of the native rate dialog, at the levels the configuration
// lists and only until the player has rated. One sits in each scene that has the panel.

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "framework/handler_instance.h"

namespace framework {

class RatePopHandler : public HandlerInstance<RatePopHandler> {
 public:
  engine::Ref<engine::GameObject> RatePopObj;  // the panel

  void ShowRatePopUp(int levelNumber);
};

}  // namespace framework
