/*
 * Each frame turns the target one step towards the steered side, then pulls it part of the way
 * back to the rest pose taken in Start. Held steering settles where step and pull balance;
 * released steering lets the bar return.
 */
#include "ride/steering_wheel_lean.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "ride/bike_controller.h"
#include "ride/input_system.h"

namespace ride {

void SteeringWheelLean::Start() {
  isAccel = SceneSteersByTilt();
  if (!isAccel) accelInput = 1.0f;
  racer = GetComponentInParent<BikeController>();
  if (!racer) engine::Log::Error("SteeringWheelLean: no BikeController above the handlebar");
  if (target) orginalRotation = target->localRotation();
}

void SteeringWheelLean::Update() {
  if (!racer || !target) return;
  if (isAccel) accelInput = engine::Input::acceleration().x;
  steerInput = racer->steerInput;
  leanSpeed = racer->steerSpeed / 10.0f;

  // Only the size of the tilt counts, as the side comes from steerInput; without tilt steering
  // accelInput stays 1, giving the full leanValue.
  const float turn = leanValue * std::fabs(accelInput);
  if (steerInput > 0.0f) {
    target->Rotate(engine::Vector3(0.0f, turn, 0.0f));
  } else if (steerInput < 0.0f) {
    target->Rotate(engine::Vector3(0.0f, -turn, 0.0f));
  }
  target->SetLocalRotation(
      engine::Lerp(target->localRotation(), orginalRotation, engine::Time::deltaTime() * leanSpeed));
}

}  // namespace ride
