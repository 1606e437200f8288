#pragma once
// Rolls a camera pivot inside the bike while the player steers; the faster the bike, the smaller
// the roll.

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace ride {

class BikeController;

class CameraLean : public engine::Component {
 public:
  // Roll step in degrees per frame at standstill.
  float leanValue = 0.3f;
  // Return rate towards the parent's rotation.
  float leanSpeed = 3.0f;
  float currentSpeed = 0.0f;
  float steerInput = 0.0f;
  engine::Ref<engine::Transform> target;
  engine::Ref<BikeController> racer;
  float accelInput = 0.0f;
  bool isAccel = false;

  void Start() override;
  void Update() override;
};

}  // namespace ride
