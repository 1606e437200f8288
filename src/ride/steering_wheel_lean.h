#pragma once
// Turns the handlebar (or steering-wheel) model with the steering.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace ride {

class BikeController;

class SteeringWheelLean : public engine::Component {
 public:
  // Turn step in degrees per frame.
  float leanValue = 0.14f;
  // The bike's steerSpeed / 10, refreshed every frame.
  float leanSpeed = 0.0f;
  engine::Ref<engine::Transform> target;
  float steerInput = 0.0f;
  engine::Ref<BikeController> racer;
  // The handlebar's rest pose.
  engine::Quaternion orginalRotation{1, 0, 0, 0};
  float accelInput = 0.0f;
  bool isAccel = false;

  void Start() override;
  void Update() override;
};

}  // namespace ride
