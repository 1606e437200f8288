/*
 * Works out a speed each frame from the change in z, sets the tail colour from it, and takes the
 * indicators from the lane-change fields of the TrafficCar on the same object.
 */
#include "traffic/vehicle_lamps.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace traffic {

void VehicleLamps::Start() {
  lastZ_ = transform()->position().z;
  car_ = GetComponent<TrafficCar>();
  if (tail) tail->color = driving;
}

void VehicleLamps::Update() {
  const float dt = engine::Time::deltaTime();
  if (dt <= 0.0f) return;  // paused: the lamps hold
  const float now = engine::Time::time();
  const float z = transform()->position().z;
  const float speed = std::fabs(z - lastZ_) / dt;
  lastZ_ = z;
  // A negative speed_ means no earlier speed to compare with. Falling from 20 to 19.9 in 1/60 s is
  // 6 units per second squared, above the default 3, so it counts as braking.
  if (speed_ >= 0.0f && ((speed_ - speed) / dt > brakeDeceleration || speed < standStill)) {
    brakingUntil_ = now + holdSeconds;
  }
  speed_ = speed;
  if (tail) tail->color = onTheBrakes() ? braking : driving;

  // Indicating while the lane change is under way (the move goes one lane over from where it began).
  const TrafficCar* car = car_.get();
  const float x = transform()->position().x;
  indicating_ = 0;
  if (car && car->enabled() && car->isActive) {
    if (car->moveRight && x < car->sideMoveTemp + car->sideMoveAmount - 0.05f) indicating_ = 1;
    if (car->moveLeft && x > car->sideMoveTemp - car->sideMoveAmount + 0.05f) indicating_ = -1;
  }
  // At 1.5 blinks per second a cycle lasts about 0.67 s, its first half lit.
  const bool lit = std::fmod(now * blinksPerSecond, 1.0f) < 0.5f;
  if (leftIndicators) leftIndicators->SetEnabled(indicating_ < 0 && lit);
  if (rightIndicators) rightIndicators->SetEnabled(indicating_ > 0 && lit);
}

}  // namespace traffic
