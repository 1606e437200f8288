#pragma once
// Makes the floating near-pass text rise.

#include "engine/core/component.h"

namespace ride {

class ScoreAnimation : public engine::Component {
 public:
  // Rising speed, world units per second; set on the text template.
  float value = 0.0f;

  void Update() override;
};

}  // namespace ride
