/*
 * Rolls target one step a frame against the sign of the bike's steering, then eases it back
 * towards its parent's rotation. The two oppose each other, so a held turn settles at a lean.
 */
#include "ride/camera_lean.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "ride/bike_controller.h"
#include "ride/input_system.h"

namespace ride {

namespace {
// The smallest roll step, reached once speed has eaten up the lean value.
constexpr float kMinRoll = 0.1f;
}  // namespace

void CameraLean::Start() {
  isAccel = SceneSteersByTilt();
  // Without tilt steering the full lean value applies: this factor stays 1.
  if (!isAccel) accelInput = 1.0f;
  racer = GetComponentInParent<BikeController>();
  if (!racer) engine::Log::Error("CameraLean: no BikeController above the camera pivot");
}

void CameraLean::Update() {
  if (!racer || !target) return;
  if (isAccel) accelInput = engine::Input::acceleration().x;
  steerInput = racer->steerInput;
  currentSpeed = racer->currentSpeed;

  const float v = leanValue;
  const float s = currentSpeed;
  // With leanValue 0.3 and accelInput 1, speed 7.4 gives 0.3 - 0.1 = 0.2; from about 14.8 on the
  // step stays 0.1.
  const float roll = v - s / 74.0f > kMinRoll ? v * std::fabs(accelInput) - s / 74.0f : kMinRoll;
  if (steerInput > 0.0f) {
    target->Rotate(engine::Vector3(0.0f, 0.0f, -roll));
  } else if (steerInput < 0.0f) {
    target->Rotate(engine::Vector3(0.0f, 0.0f, roll));
  }

  const engine::Transform* parent = target->parent();
  const engine::Quaternion upright = parent ? parent->rotation() : engine::kIdentity;
  target->SetRotation(engine::Lerp(target->rotation(), upright, engine::Time::deltaTime() * leanSpeed));
}

}  // namespace ride
