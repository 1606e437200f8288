/*
 * Pushes a vehicle's body forward and sets its wheel colliders every frame. Start fetches the
 * body; without one the wheels are still set.
 */
#include "traffic/traffic_car_wheel.h"

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/input/input.h"

namespace traffic {

void TrafficCar_Wheel::Start() {
  car = GetComponent<engine::Rigidbody>();
  if (!car) {
    engine::Log::Error("TrafficCar_Wheel: no Rigidbody on " + name() + ", it cannot drive");
    return;
  }
  if (COM) car->SetCenterOfMass(COM->localPosition());
}

void TrafficCar_Wheel::Update() {
  if (car) car->AddForce(transform()->forward() * moveSpeed);
  for (auto& wheel : wheel_Colliders) {
    if (wheel) wheel->SetSteerAngle(0.0f);
  }
  const float torque = engine::Input::GetAxis("Vertical") * moveSpeed;
  for (int i = 2; i < 4; ++i) {
    auto& wheel = wheel_Colliders[i];
    if (!wheel) continue;
    wheel->SetMotorTorque(torque);
    // The torque is read back and limited: with moveSpeed 50 it ends within -50 to 50.
    wheel->SetMotorTorque(engine::Mathf::Clamp(wheel->motorTorque(), -moveSpeed, moveSpeed));
  }
}

}  // namespace traffic
