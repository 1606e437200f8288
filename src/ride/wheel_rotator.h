#pragma once
// Spins wheel models by a fixed step every frame, whatever the bike's speed.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace ride {

class WheelRotator : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> wheels;
  float speed = 0.0f;
  // Euler step per frame, in degrees, scaled by speed.
  engine::Vector3 direction{0, 0, 0};

  void Update() override;
};

}  // namespace ride
