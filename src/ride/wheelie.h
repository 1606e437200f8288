#pragma once
// Lifts the front wheel once the bike is fast enough. While the wheelie lasts the bike leaves its
// lean to this component, which rolls the body itself.

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace ride {

class BikeController;

class Wheelie : public engine::Component {
 public:
  engine::Ref<BikeController> controller;
  engine::Ref<engine::Transform> carBody;
  float leanValue = 0.3f;
  float targetSpeed = 43.0f;
  bool state = false;
  float steerInput = 0.0f;
  float accelInput = 0.0f;
  bool isAccel = false;
  bool canWheelie = false;

  // The wheelie button and Left Shift: toggles the wheelie when the bike is fast enough.
  void WheelieInput();
  // Shows the wheelie state to the bike and to the rider's animator.
  void CheckWheelie();

  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Animator> animator_;
};

}  // namespace ride
