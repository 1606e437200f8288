// The speedometer needle: its smoothing and its angle per speed, including past maxVel.

#include "ride/needle.h"

#include <gtest/gtest.h>

#include <string>

#include "bike_fixture.h"

namespace ride_test {
namespace {

class NeedleTest : public RideTest {
 protected:
  void Build(float axisZ) {
    bike = MakeSpeedSource();
    GameObject* dial = GameObject::Create("Speedometer", bike->transform());
    needle = GameObject::Create("Needle", dial->transform())->AddComponent<Needle>();
    needle->rotationAxis = {0.0f, 0.0f, axisZ};
    world.Step();
  }

  // Degrees between the needle's pose and its 21-degree tilt turned by `angle` about z.
  float OffBy(float angle) const { return Angle(needle->transform()->localRotation(), Euler(21, 0, angle)); }

  BikeController* bike = nullptr;
  Needle* needle = nullptr;
};

struct NeedleCase {
  const char* name;
  float axisZ;
  float speed;
  float angle;  // settled, with maxAngle 100 and maxVel 200
};

class NeedleAngleTest : public NeedleTest, public ::testing::WithParamInterface<NeedleCase> {};

TEST_P(NeedleAngleTest, SettlesAtMaxAngleTimesSpeedOverMaxVel) {
  const NeedleCase& c = GetParam();
  Build(c.axisZ);
  bike->currentSpeed = c.speed;
  world.StepSeconds(3.0);
  EXPECT_NEAR(needle->speed, c.speed, 1e-3f);
  EXPECT_LT(OffBy(c.angle), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, NeedleAngleTest,
                         ::testing::Values(NeedleCase{"Half", 1.0f, 100.0f, 50.0f},
                                           NeedleCase{"Reversed", -1.0f, 100.0f, -50.0f},
                                           NeedleCase{"ScaledAxis", 0.5f, 200.0f, 50.0f},
                                           NeedleCase{"PastMaxVelNotClamped", 1.0f, 250.0f, 125.0f},
                                           NeedleCase{"AtRest", 1.0f, 0.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NeedleTest, SmoothsTheSpeedByTenTimesTheFrameTime) {
  Build(1.0f);
  bike->currentSpeed = 120.0f;
  world.Step();
  // One lerp of 10 / 60 of the way: 20 units per second, 10 degrees.
  EXPECT_NEAR(needle->speed, 20.0f, 1e-4f);
  EXPECT_LT(OffBy(10.0f), 0.01f);
}

}  // namespace
}  // namespace ride_test
