// The wheel-collider drive: a steady push along the car's own forward axis, straight wheels, the
// rear pair driven by the vertical input axis within ±moveSpeed, and the centre of mass from COM.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/input/input_service.h"
#include "engine/input/key_code.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/wheel_collider.h"
#include "traffic/traffic_car_wheel.h"
#include "traffic/traffic_fixture.h"

namespace traffic_test {
namespace {

constexpr float kWheelDrive = 2000.0f;
constexpr float kMass = 1000.0f;

struct WheelCar {
  GameObject* root = nullptr;
  Rigidbody* body = nullptr;
  TrafficCar_Wheel* drive = nullptr;
  std::array<WheelCollider*, 4> wheels{};
};

// Floating, so the wheels never touch ground and only the body push moves the car.
WheelCar MakeWheelCar(float yawDegrees) {
  WheelCar c;
  c.root = GameObject::Create("WheelCar");
  c.root->tag = "Traffic Car";
  c.root->transform()->SetEulerAngles({0.0f, yawDegrees, 0.0f});
  c.body = c.root->AddComponent<Rigidbody>();
  c.body->SetUseGravity(false);
  c.body->SetMass(kMass);
  c.root->AddComponent<BoxCollider>()->SetSize({2.0f, 1.5f, 4.0f});
  GameObject* com = GameObject::Create("COM", c.root->transform());
  com->transform()->SetLocalPosition({0.0f, -0.4f, 0.3f});
  c.drive = c.root->AddComponent<TrafficCar_Wheel>();
  c.drive->moveSpeed = kWheelDrive;
  c.drive->COM = com->transform();
  const Vector3 mounts[4] = {{-1, -0.5f, 1.5f}, {1, -0.5f, 1.5f}, {-1, -0.5f, -1.5f}, {1, -0.5f, -1.5f}};
  for (int i = 0; i < 4; ++i) {
    GameObject* w = GameObject::Create("Wheel" + std::to_string(i), c.root->transform());
    w->transform()->SetLocalPosition(mounts[i]);
    c.wheels[i] = w->AddComponent<WheelCollider>();
    c.wheels[i]->SetSteerAngle(20.0f);
    c.drive->wheel_Colliders[i] = c.wheels[i];
  }
  return c;
}

struct WheelCase {
  const char* name;
  float yaw;
  KeyCode key;  // held for the whole case; None for no input
  float torque;
  Vector3 way;
};

TEST(TrafficCarWheel, PushesAlongItsForwardAndDrivesTheRearWheelsByTheVerticalAxis) {
  const WheelCase cases[] = {
      {"no input", 0.0f, KeyCode::None, 0.0f, {0, 0, 1}},
      {"up held", 0.0f, KeyCode::UpArrow, kWheelDrive, {0, 0, 1}},
      {"down held", 0.0f, KeyCode::DownArrow, -kWheelDrive, {0, 0, 1}},
      {"turned right", 90.0f, KeyCode::None, 0.0f, {1, 0, 0}},
  };
  for (const WheelCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestWorld world;
    WheelCar car = MakeWheelCar(c.yaw);
    if (c.key != KeyCode::None) InputService::Get().sourceAs<ScriptedInput>()->PressKey(c.key);
    world.StepSeconds(1.0);

    EXPECT_FLOAT_EQ(car.body->centerOfMass().y, -0.4f);
    EXPECT_FLOAT_EQ(car.body->centerOfMass().z, 0.3f);
    for (WheelCollider* w : car.wheels) EXPECT_FLOAT_EQ(w->steerAngle(), 0.0f);
    EXPECT_FLOAT_EQ(car.wheels[0]->motorTorque(), 0.0f);
    EXPECT_FLOAT_EQ(car.wheels[1]->motorTorque(), 0.0f);
    EXPECT_FLOAT_EQ(car.wheels[2]->motorTorque(), c.torque);
    EXPECT_FLOAT_EQ(car.wheels[3]->motorTorque(), c.torque);

    // No frame-time factor: the push is moveSpeed newtons, so a second gives about moveSpeed / mass.
    const Vector3 v = car.body->velocity();
    EXPECT_NEAR(glm::dot(v, c.way), kWheelDrive / kMass, kWheelDrive / kMass * 0.05f);
    EXPECT_NEAR(glm::length(v - c.way * glm::dot(v, c.way)), 0.0f, 1e-3f);
  }
}

}  // namespace
}  // namespace traffic_test
