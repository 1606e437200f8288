#pragma once
// Sets the frame-rate target when the scene is made.

#include "engine/core/component.h"

namespace menus {

class TargetFrameRate : public engine::Component {
 public:
  int FrameRate = 60;

  void Awake() override;
};

}  // namespace menus
