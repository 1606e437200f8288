// A four-wheeled car on a ground box: it rests on its springs, drives forward and brakes.

#include "engine/physics/wheel_collider.h"

#include <gtest/gtest.h>

#include "physics_scene.h"
#include "support/test_world.h"

using namespace engine;
using physics_test::Kind;
using physics_test::MakeBox;

namespace {

// Stands a car of mass 1000 on four wheel colliders and checks how it rests, drives, brakes and
// steers. SetUp builds ground, body and wheels and then lets the car settle, so each test starts
// from rest on compressed springs. Tests set torque or steering on the wheels, step for some
// seconds and read the outcome from the body and its Transform. Wheels 0 and 1 are in front, 2 and
// 3 at the rear; even ones are on the left.
class WheelColliderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeBox("Ground", Kind::Static, {0, -0.5f, 0}, {40, 1, 400});
    car = GameObject::Create("Car");
    car->transform()->SetPosition({0, 1, 0});
    body = car->AddComponent<Rigidbody>();
    body->SetMass(1000);
    car->AddComponent<BoxCollider>()->SetSize({1.8f, 0.5f, 4});
    const Vector3 mounts[4] = {{-0.8f, -0.2f, 1.4f}, {0.8f, -0.2f, 1.4f}, {-0.8f, -0.2f, -1.4f}, {0.8f, -0.2f, -1.4f}};
    for (int i = 0; i < 4; ++i) {
      GameObject* w = GameObject::Create("Wheel" + std::to_string(i), car->transform());
      // Wheels are children of the car, which carries the one Rigidbody they act on; mounts are in
      // the car's space.
      w->transform()->SetLocalPosition(mounts[i]);
      wheels[i] = w->AddComponent<WheelCollider>();
      wheels[i]->SetRadius(0.35f);
    }
    world.StepSeconds(2.0);  // settle on the springs
  }

  testing_support::TestWorld world;
  GameObject* car = nullptr;
  Rigidbody* body = nullptr;
  WheelCollider* wheels[4] = {};
};

TEST_F(WheelColliderTest, CarRestsOnItsSpringsAboveTheGround) {
  // Each spring carries a quarter of the weight: compression 1000 * 9.81 / 4 / 35000.
  const float compression = 1000 * 9.81f / 4 / 35000;
  // The compression is 2452.5 / 35000, about 0.07, so the mounts hang at about 0.58. They sit 0.2
  // below the car's origin, hence the 0.2 added in the check: about 0.78.
  const float mountHeight = 0.35f + 0.3f - compression;
  EXPECT_NEAR(car->transform()->position().y, mountHeight + 0.2f, 0.01f);
  EXPECT_NEAR(body->velocity().y, 0.0f, 0.01f);
  for (WheelCollider* w : wheels) {
    EXPECT_TRUE(w->isGrounded());
    Vector3 pos;
    Quaternion rot;
    w->GetWorldPose(pos, rot);
    EXPECT_NEAR(pos.y, 0.35f, 0.01f);  // the wheel's centre sits a radius above the ground
  }
  EXPECT_NEAR(car->transform()->position().z, 0.0f, 0.01f);
}

TEST_F(WheelColliderTest, MotorTorqueDrivesForwardAndBrakesStopTheCar) {
  wheels[2]->SetMotorTorque(600);
  wheels[3]->SetMotorTorque(600);
  world.StepSeconds(3.0);
  // Two wheels push 600 / 0.35 each: about 3.4 units/s^2 on a 1000 car.
  EXPECT_GT(body->velocity().z, 8.0f);
  // From rest, 3.4 units/s^2 over 3 s would give a speed of about 10.3 and 15.4 units of travel;
  // both limits leave room for losses.
  EXPECT_GT(car->transform()->position().z, 10.0f);
  EXPECT_NEAR(car->transform()->position().x, 0.0f, 0.05f);
  EXPECT_GT(car->transform()->up().y, 0.99f);
  // Front wheel 0 has no motor, so its rpm comes from rolling: speed over radius in radians per
  // second, times 60 / (2 pi). At 10 units/s that is about 273.
  EXPECT_NEAR(wheels[0]->rpm(), body->velocity().z / 0.35f * 60 / (2 * Mathf::PI), 5.0f);

  for (WheelCollider* w : wheels) {
    // The motors must be cleared first, as a torque stays set until it is replaced and would work
    // against the brakes.
    w->SetMotorTorque(0);
    w->SetBrakeTorque(3000);
  }
  world.StepSeconds(3.0);
  EXPECT_NEAR(body->velocity().z, 0.0f, 0.05f);
  EXPECT_GT(car->transform()->up().y, 0.99f);
}

TEST_F(WheelColliderTest, SteeredFrontWheelsTurnTheCar) {
  for (int i = 0; i < 4; ++i) wheels[i]->SetMotorTorque(i >= 2 ? 600.0f : 0.0f);
  wheels[0]->SetSteerAngle(15);
  wheels[1]->SetSteerAngle(15);
  world.StepSeconds(3.0);
  EXPECT_GT(car->transform()->position().x, 0.5f);  // positive angles steer right
  EXPECT_GT(car->transform()->eulerAngles().y, 5.0f);
  // A small turn to the left read as, say, 350 degrees would pass the check above; this upper
  // bound rules it out.
  EXPECT_LT(car->transform()->eulerAngles().y, 180.0f);
}

}  // namespace
