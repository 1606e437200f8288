/*
 * Pushes the bike along with forces and keeps its speed, travel and readouts up to date. Each
 * frame Update measures the distance covered, corrects height and road position, applies the drive
 * and side forces, then adjusts speedFactor, which the next frame's drive force uses. FixedUpdate
 * measures the speed separately, once per physics step. The throttle, brake, steering, boost and
 * wheelie state is only read here, and Start must run first to find the body and record its
 * starting rotation and the road's edges.
 */
#include "ride/bike_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/store/player_prefs.h"
#include "engine/text/text_mesh.h"
#include "ride/game_manager.h"
#include "ride/input_system.h"
#include "ride/readouts.h"
#include "ride/ride_stats.h"

namespace ride {

using engine::Vector3;

void BikeController::Start() {
  lastPosition = transform()->position();

  if (!engine::FindObjectOfType<InputSystem>()) {
    engine::Log::Error("BikeController: no InputSystem in the scene, leaning as with buttons");
  }
  isAccel = SceneSteersByTilt();
  // With buttons the lean has no tilt to follow, so a constant 1 gives Steer the full leanValue.
  if (!isAccel) accelInput = 1.0f;

  steerSpeed = engine::PlayerPrefs::GetFloat("SteerSpeed", 0.0f);

  if (engine::AnimationState* clip = ThrottleClip()) {
    clip->speed = animSpeed;
  } else {
    engine::Log::Error("BikeController: the throttle hand has no \"Throttle\" clip");
  }

  rigid = GetComponent<engine::Rigidbody>();
  if (!rigid) {
    engine::Log::Error("BikeController: the bike has no Rigidbody");
  } else if (COM) {
    rigid->SetCenterOfMass(COM->localPosition());
  }

  moveSpeedTemp = moveSpeed;
  rotationTemp = rigid ? rigid->rotation() : transform()->rotation();

  manager = engine::FindObjectOfType<GameManager>();
  if (!manager) engine::Log::Error("BikeController: no GameManager in the scene, readouts stay blank");

  previous = transform()->position();
  FindRoadEdges();
}

// The nearest inner face on each side wins, and the outer face is taken from the same collider.
// With the bike at 0 and walls starting at 7 and 9 on the right, roadRight becomes 7.
void BikeController::FindRoadEdges() {
  const float x = transform()->position().x;
  for (engine::GameObject* edge : engine::GameObject::FindGameObjectsWithTag("Road")) {
    for (engine::Collider* wall : edge->GetComponents<engine::Collider>()) {
      if (wall->isTrigger()) continue;
      const engine::Bounds b = wall->bounds();
      if (b.center.x > x && b.min().x < roadRight) {
        roadRight = b.min().x;
        outsideRight = b.max().x;
      } else if (b.center.x <= x && b.max().x > roadLeft) {
        roadLeft = b.max().x;
        outsideLeft = b.min().x;
      }
    }
  }
  for (engine::Collider* own : gameObject()->GetComponents<engine::Collider>()) {
    if (!own->isTrigger()) halfWidth = std::max(halfWidth, own->bounds().extents().x);
  }
}

// With a left edge from -8 to -7 and a half width of 0.4, a bike at -7.5 is left alone, while one
// at -8.5 is put back at -6.6. A side without an edge has infinite limits and never triggers this.
void BikeController::KeepOnRoad() {
  const Vector3 pos = transform()->position();
  if (pos.x >= outsideLeft && pos.x <= outsideRight) return;
  // Deep in an edge is the contacts' business; only a fault (the edges' contacts are swept) gets a
  // bike past one, where there is no road to ride, no checkpoint and no camera.
  const float x = pos.x < roadLeft ? roadLeft + halfWidth : roadRight - halfWidth;
  engine::Log::Error("BikeController: the bike left the road at x = " + std::to_string(pos.x) +
                     "; it is put back at x = " + std::to_string(x));
  transform()->SetPosition({x, pos.y, pos.z});
  if (rigid) {
    const Vector3 v = rigid->velocity();
    // Only the sideways speed is dropped, or it would carry the bike straight back out.
    rigid->SetVelocity({0.0f, v.y, v.z});
  }
}

void BikeController::Update() {
  const float dt = engine::Time::deltaTime();
  engine::Transform* self = transform();

  const float step = glm::distance(self->position(), lastPosition);
  distanceTravelled += step;
  RideStats::Get().AddTravel(step, dt);
  lastPosition = self->position();

  if (isAccel) accelInput = engine::Input::acceleration().x;

  const Vector3 pos = self->position();
  if (pos.y != distanceFromRoad) self->SetPosition({pos.x, distanceFromRoad, pos.z});
  KeepOnRoad();

  WriteReadouts();
  if (!rigid) return;

  const Vector3 forward = rigid->rotation() * engine::Vec3::forward;
  if (Boost) {
    rigid->AddForce(forward * moveSpeedTemp * 2.0f * dt);
  } else {
    // Braking has no force of its own: it lowers speedFactor, and a negative sum here pushes the
    // bike backwards.
    rigid->AddForce(forward * (moveSpeed + speedFactor) * dt * 10.0f);
  }

  Steer(dt);

  // Restored every frame, so a collision cannot leave the bike turned and change the direction of
  // its forces.
  rigid->SetRotation(rotationTemp);

  if (!isWheelie && carBody && parentCar) {
    carBody->SetRotation(engine::Lerp(carBody->rotation(), parentCar->rotation(), dt * leanSpeed));
  }

  ThrottleAndBrake(dt);
}

// Only movement along z counts, so steering adds no speed: 0.86 units in a step of 0.02 s gives
// 43.
void BikeController::FixedUpdate() {
  const Vector3 pos = transform()->position();
  currentSpeed = std::fabs(pos.z - previous.z) / engine::Time::fixedDeltaTime();
  previous = pos;
  RideStats::Get().topSpeed = std::max(RideStats::Get().topSpeed, currentSpeed);
}

void BikeController::ChangeGearAnimation() {
  // A twist still waiting would otherwise wake up and cut the new one short.
  if (changeAnim_.isRunning()) StopCoroutine(changeAnim_);
  changeAnim_ = StartCoroutine(ChangeAnim());
}

// Plays the clip backwards at twice animSpeed and holds its end, then after animDelay seconds
// plays it forwards once at normal speed.
engine::Coroutine BikeController::ChangeAnim() {
  if (engine::AnimationState* clip = ThrottleClip()) {
    clip->wrapMode = engine::WrapMode::ClampForever;
    clip->speed = animSpeed * -2.0f;
    handANim->CrossFade("Throttle");
  }
  co_await engine::WaitForSeconds(animDelay);
  if (engine::AnimationState* clip = ThrottleClip()) {
    clip->wrapMode = engine::WrapMode::Once;
    clip->speed = animSpeed;
    handANim->CrossFade("Throttle");
  }
}

void BikeController::WriteReadouts() {
  if (manager) {
    if (manager->currentSpeedText) manager->currentSpeedText->text = WholeNumber(currentSpeed) + " KMH";
    if (manager->distanceText) manager->distanceText->text = Kilometres(distanceTravelled) + " KM";
  }
  if (speedText) speedText->text = WholeNumber(currentSpeed) + " KM ";
}

// The sign of steerInput picks the side of the lean, but its size changes only the force. During a
// wheelie the body does not lean, yet the side force still applies.
void BikeController::Steer(float dt) {
  // The lean is a per-frame step, not scaled by time; the side force is.
  const float lean = leanValue * std::fabs(accelInput);
  if (steerInput > 0.0f) {
    if (!isWheelie && carBody) carBody->Rotate(Vector3(0.0f, 0.0f, -lean));
  } else if (steerInput < 0.0f) {
    if (!isWheelie && carBody) carBody->Rotate(Vector3(0.0f, 0.0f, lean));
  } else {
    return;
  }
  const Vector3 right = rigid->rotation() * engine::Vec3::right;
  rigid->AddForce(right * (steerInput * 430.0f) * 10.0f * dt * 10000.0f);
}

// The throttle wins when both controls are held. With moveSpeedTemp at 10000, speedFactor at 50000
// and a frame of 0.02 s, one brake step takes off 60000 and leaves -10000. That is below
// moveSpeedTemp, so neither braking nor coasting changes it further, and only the throttle raises
// it again.
void BikeController::ThrottleAndBrake(float dt) {
  if (isThrottle) {
    // Not clamped: the last step may overshoot the ceiling.
    if (speedFactor < moveSpeedTemp * 10.0f) speedFactor += dt * 100.0f * 3000.0f;
    if (engine::AnimationState* clip = ThrottleClip()) {
      clip->wrapMode = engine::WrapMode::ClampForever;
      handANim->CrossFade("Throttle");
    }
  } else if (isBrake) {
    // Not clamped either: one brake step usually leaves the drive pointing backwards until the
    // throttle is opened again.
    if (speedFactor > moveSpeedTemp) speedFactor += dt * -1000.0f * 3000.0f;
  } else if (speedFactor > moveSpeedTemp) {
    speedFactor += dt * -74.0f * 743.0f;
  }
}

// A clip returned here also means handANim is set, which is why callers use handANim without
// checking it.
engine::AnimationState* BikeController::ThrottleClip() const {
  return handANim ? handANim->GetState("Throttle") : nullptr;
}

}  // namespace ride
