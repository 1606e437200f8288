// The bike's drive strength under throttle and brake, its forces, lean, readouts, speed
// measurement and throttle-hand animation, and the wheel spinner.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bike_fixture.h"
#include "engine/core/time.h"
#include "ride/wheel_rotator.h"

namespace ride_test {
namespace {

// Steps a BikeController through a small simulated world and compares its fields, body velocity
// and texts with values worked out by hand. SetUp stores the preferences and creates the input
// system and manager before a bike exists. Ride then builds the bike and runs one frame, after
// which a test writes the controller's public fields, steps again and reads the result. The
// steering suite sits directly on RideTest because its steer mode must be chosen before the bike's
// first frame.
class BikeControllerTest : public RideTest {
 protected:
  // A ride with manual throttle, so the input system leaves throttle and brake to the test.
  void SetUp() override {
    PlayerPrefs::SetInt("ThrottleMode", 1);
    PlayerPrefs::SetFloat("SteerSpeed", 14.0f);
    MakeInputSystem();
    manager = MakeManager();
  }

  // Builds the bike and runs its first frame, so it has started.
  BikeController& Ride(float moveSpeed = 500.0f) {
    // A moveSpeed of 0 takes away the base drive, so a velocity set by the test stays constant.
    bike = MakeBike(moveSpeed);
    world.Step();
    return *bike.controller;
  }

  GameManager* manager = nullptr;
  TestBike bike;
};

struct FactorCase {
  const char* name;
  float start;
  bool throttle;
  bool brake;
  int frames;
  float expected;
};

class SpeedFactorTest : public BikeControllerTest, public ::testing::WithParamInterface<FactorCase> {};

// moveSpeed 500 at 60 Hz: the throttle adds 5000 a frame up to the ceiling 5000, coasting takes
// 916.37 a frame (54,982 a second) down to the floor 500, one brake frame takes 50,000.
TEST_P(SpeedFactorTest, FollowsThrottleAndBrakeAt60Hz) {
  const FactorCase& c = GetParam();
  BikeController& b = Ride();
  b.speedFactor = c.start;
  b.isThrottle = c.throttle;
  b.isBrake = c.brake;
  world.Step(c.frames);
  EXPECT_NEAR(b.speedFactor, c.expected, 0.05f);
}

// Coasting checks the floor before it subtracts and does not clamp to it. Four frames take 5000 to
// 1334.5, still above 500, so a fifth gives 418.167 and the other 55 change nothing. Braking
// behaves alike: 5000 - 50,000 = -45,000, which further braking leaves alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpeedFactorTest,
    ::testing::Values(FactorCase{"ThrottleReachesCeilingInOneFrame", 0.0f, true, false, 1, 5000.0f},
                      FactorCase{"ThrottleStopsAtCeiling", 0.0f, true, false, 30, 5000.0f},
                      FactorCase{"ThrottleBeatsBrake", 0.0f, true, true, 1, 5000.0f},
                      FactorCase{"CoastingDecaysOneFrame", 5000.0f, false, false, 1, 4083.633f},
                      FactorCase{"CoastingEndsBelowFloor", 5000.0f, false, false, 60, 418.167f},
                      FactorCase{"CoastingLeavesFloorAlone", 500.0f, false, false, 10, 500.0f},
                      FactorCase{"BrakeOvershootsFarBelowZero", 5000.0f, false, true, 1, -45000.0f},
                      FactorCase{"BrakeStopsBelowFloor", -45000.0f, false, true, 10, -45000.0f}),
    [](const auto& info) { return std::string(info.param.name); });

struct DriveCase {
  const char* name;
  bool boost;
  float speedFactor;
  bool brake;
  float force;  // along the bike's forward direction, for moveSpeed 500 at 60 Hz
};

class DriveForceTest : public BikeControllerTest, public ::testing::WithParamInterface<DriveCase> {};

TEST_P(DriveForceTest, PushesAlongTheRoad) {
  const DriveCase& c = GetParam();
  BikeController& b = Ride();
  b.Boost = c.boost;
  b.speedFactor = c.speedFactor;
  b.isBrake = c.brake;
  // A force added in one frame moves the body in the next frame's physics step.
  world.Step();
  // This reading already contains the force added in Ride's frame, so the difference after the
  // next step holds just the one force added with the case's settings. BaseDrive: 500 / 60 x 10 =
  // 83.3, which over mass 100 and 1/60 s gains 0.0139.
  const float before = bike.body->velocity().z;
  world.Step();
  const float gained = c.force / bike.body->mass() * kFrame;
  EXPECT_NEAR(bike.body->velocity().z - before, gained, std::fabs(gained) * 1e-3f);
  EXPECT_EQ(bike.body->velocity().x, 0.0f);
}

// ThrottleCeiling runs with the throttle released yet expects the full 5500, so the force uses
// speedFactor as it stood before that frame's coasting. After the brake overshoot the sum is 500 -
// 45,000 = -44,500, a push backwards.
INSTANTIATE_TEST_SUITE_P(
    Cases, DriveForceTest,
    ::testing::Values(DriveCase{"BaseDrive", false, 0.0f, false, 500.0f * kFrame * 10.0f},
                      DriveCase{"ThrottleCeiling", false, 5000.0f, false, 5500.0f * kFrame * 10.0f},
                      DriveCase{"AfterBrakeOvershootPushesBack", false, -45000.0f, true, -44500.0f * kFrame * 10.0f},
                      DriveCase{"BoostIgnoresSpeedFactor", true, 5000.0f, false, 500.0f * 2.0f * kFrame},
                      DriveCase{"BoostIgnoresBrake", true, -45000.0f, true, 500.0f * 2.0f * kFrame}),
    [](const auto& info) { return std::string(info.param.name); });

// The sign of steerInput picks the side of the lean, but its size does not count: 0.5 and -1 both
// give 0.43 degrees a frame. In accelerometer mode the size of the tilt scales the lean, 0.43 x
// 0.5 = 0.215. The side force, by contrast, is proportional to steerInput.
struct SteerCase {
  const char* name;
  SteerMode preset;  // read by the bike when it starts
  float tilt;        // sideways acceleration in g
  float steerInput;
  bool wheelie;
  float rollPerFrame;  // degrees about the body's own z
};

class SteeringTest : public RideTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(SteeringTest, LeansTheBodyAndPushesSideways) {
  const SteerCase& c = GetParam();
  PlayerPrefs::SetInt("ThrottleMode", 1);
  MakeInputSystem(c.preset);
  MakeManager();
  script.SetAcceleration({c.tilt, 0.0f, 0.0f});
  TestBike b = MakeBike(0.0f);
  b.controller->leanSpeed = 0.0f;  // no recovery, so the steps add up
  world.Step();
  b.controller->isWheelie = c.wheelie;
  b.controller->steerInput = c.steerInput;
  world.Step(3);

  EXPECT_NEAR(RollOf(b.carBody->localRotation()), 3.0f * c.rollPerFrame, 1e-3f);
  // The side force R x steerInput x 430 x 10 x dt x 10000 acts in the physics step after each frame.
  const float side = c.steerInput * 430.0f * 10.0f * kFrame * 10000.0f;
  // The third frame's force still waits for the next physics step, hence two pushes for three
  // leans. ButtonsRight: side is 358,333, and 2 x 358,333 / 100 / 60 = 119.4 units per second.
  EXPECT_NEAR(b.body->velocity().x, 2.0f * side / b.body->mass() * kFrame, std::fabs(side) * 1e-6f);
  EXPECT_LT(Angle(b.root->transform()->rotation(), b.controller->rotationTemp), 1e-3f) << "the bike never turns";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SteeringTest,
    ::testing::Values(SteerCase{"ButtonsRight", SteerMode::Buttons, 0.0f, 0.5f, false, -0.43f},
                      SteerCase{"ButtonsLeft", SteerMode::Buttons, 0.0f, -1.0f, false, 0.43f},
                      SteerCase{"TiltHalfGHalvesTheLean", SteerMode::Accelerometer, 0.5f, 0.2f, false, -0.215f},
                      SteerCase{"TiltLeftStillLeansLeft", SteerMode::Accelerometer, -0.5f, -0.2f, false, 0.215f},
                      SteerCase{"WheelieKeepsForceButNotLean", SteerMode::Buttons, 0.0f, 0.5f, true, 0.0f},
                      SteerCase{"Straight", SteerMode::Buttons, 0.0f, 0.0f, false, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BikeControllerTest, BodyReturnsUprightExceptDuringAWheelie) {
  BikeController& b = Ride();
  bike.carBody->SetLocalRotation(Euler(0, 0, 10));
  world.Step();
  // Normalised lerp towards the upright pose with 4.3 / 60 per frame.
  EXPECT_NEAR(RollOf(bike.carBody->localRotation()), 10.0f * (1.0f - 4.3f * kFrame), 0.01f);

  b.isWheelie = true;
  // No frame has run since the check above, so this is the pose after one recovery step, about
  // 9.28 degrees. Ten more frames would lower it further if the wheelie did not suspend the
  // recovery.
  const float held = RollOf(bike.carBody->localRotation());
  world.Step(10);
  EXPECT_FLOAT_EQ(RollOf(bike.carBody->localRotation()), held);
}

TEST_F(BikeControllerTest, StartTakesStoredSteerSpeedAndPinsHeightAndRotation) {
  BikeController& b = Ride();
  EXPECT_FLOAT_EQ(b.steerSpeed, 14.0f);
  EXPECT_FLOAT_EQ(b.moveSpeedTemp, 500.0f);
  EXPECT_EQ(bike.body->centerOfMass(), Vector3(0.0f, -0.3f, 0.1f));

  // The next frame overwrites height and rotation but must keep x, or the bike could not move
  // across the road.
  bike.root->transform()->SetPosition({1.5f, 3.0f, 20.0f});
  bike.root->transform()->SetRotation(Euler(0, 30, 5));
  world.Step();
  EXPECT_EQ(bike.root->transform()->position().y, 0.43f);
  EXPECT_EQ(bike.root->transform()->position().x, 1.5f);
  EXPECT_LT(Angle(bike.root->transform()->rotation(), kIdentity), 1e-3f) << "the start rotation is re-imposed";
}

struct SpeedCase {
  const char* name;
  Vector3 velocity;
  const char* screen;
  const char* onBike;
};

class SpeedReadoutTest : public BikeControllerTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(SpeedReadoutTest, ShowsWholeUnitsAlongTheRoad) {
  const SpeedCase& c = GetParam();
  BikeController& b = Ride(0.0f);
  bike.body->SetVelocity(c.velocity);
  world.Step(3);
  EXPECT_EQ(manager->currentSpeedText->text, c.screen);
  EXPECT_EQ(bike.speedText->text, c.onBike);
  EXPECT_NEAR(b.currentSpeed, std::fabs(c.velocity.z), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpeedReadoutTest,
                         ::testing::Values(SpeedCase{"Standing", {0, 0, 0}, "0 KMH", "0 KM "},
                                           SpeedCase{"Truncated", {0, 0, 57.9f}, "57 KMH", "57 KM "},
                                           SpeedCase{"SidewaysIgnored", {25, 0, 57.9f}, "57 KMH", "57 KM "},
                                           SpeedCase{"BackwardsIsPositive", {0, 0, -140.5f}, "140 KMH", "140 KM "}),
                         [](const auto& info) { return std::string(info.param.name); });

// 1000 units make one kilometre, and the tenths are cut, not rounded: 999 shows 0.9 where rounding
// would show 1.0.
struct DistanceCase {
  float units;
  const char* text;
};

TEST_F(BikeControllerTest, DistanceReadsTruncatedKilometres) {
  BikeController& b = Ride(0.0f);
  const DistanceCase cases[] = {
      {0.0f, "0.0 KM"},    {99.9f, "0.0 KM"},   {999.0f, "0.9 KM"},
      {1000.0f, "1.0 KM"}, {1234.0f, "1.2 KM"}, {12399.0f, "12.3 KM"},
  };
  for (const DistanceCase& c : cases) {
    SCOPED_TRACE(c.units);
    b.distanceTravelled = c.units;
    world.Step();
    EXPECT_EQ(manager->distanceText->text, c.text);
  }
}

TEST_F(BikeControllerTest, DistanceAddsThePathInAllThreeAxes) {
  BikeController& b = Ride(0.0f);
  // The move is 3 sideways and 4 along the road, sqrt(9 + 16) = 5. The height is the pinned 0.43,
  // so the pinning adds no length of its own.
  bike.root->transform()->SetPosition({3.0f, 0.43f, 4.0f});
  world.Step();
  EXPECT_NEAR(b.distanceTravelled, 5.0f, 1e-4f);
}

TEST_F(BikeControllerTest, FirstMeasurementCoversOneStepOnly) {
  // Built without Ride, because the bike must be far from the origin before its first frame.
  // Measured from the origin, that frame would read about 500 x 60 = 30,000.
  bike = MakeBike(0.0f);
  bike.root->transform()->SetPosition({0.0f, 0.43f, 500.0f});
  bike.body->SetVelocity({0, 0, 30});
  world.Step();
  EXPECT_LT(bike.controller->currentSpeed, 31.0f) << "not the distance from the world origin";
  world.Step();
  EXPECT_NEAR(bike.controller->currentSpeed, 30.0f, 1e-2f);
}

TEST_F(BikeControllerTest, GearChangeTwistsTheHandBackForAnimDelay) {
  BikeController& b = Ride();
  b.animSpeed = 1.5f;
  AnimationState& clip = (*bike.hand)["Throttle"];

  b.ChangeGearAnimation();
  EXPECT_FLOAT_EQ(clip.speed, -3.0f);
  EXPECT_EQ(clip.wrapMode, WrapMode::ClampForever);
  world.StepSeconds(0.5);
  b.ChangeGearAnimation();  // a second shift restarts the delay
  // The checks lie 0.7 s and 1.1 s after the second shift. The delay is over by the later one, so
  // counted from the first shift it would have ended before 1.2 s; the speed is still -3 there,
  // which shows the restart.
  world.StepSeconds(0.7);
  EXPECT_FLOAT_EQ(clip.speed, -3.0f);
  world.StepSeconds(0.4);
  EXPECT_FLOAT_EQ(clip.speed, 1.5f);
  EXPECT_EQ(clip.wrapMode, WrapMode::Once);
}

TEST_F(BikeControllerTest, ThrottleHoldsTheHandTwisted) {
  bike = MakeBike();
  bike.controller->animSpeed = 2.0f;
  world.Step();
  EXPECT_FLOAT_EQ((*bike.hand)["Throttle"].speed, 2.0f);
  bike.controller->isThrottle = true;
  // The clip lasts 0.5 s, or 0.25 s at double speed. That it still plays after a full second shows
  // the last pose being held.
  world.StepSeconds(1.0);
  EXPECT_TRUE(bike.hand->IsPlaying("Throttle"));
  EXPECT_EQ((*bike.hand)["Throttle"].wrapMode, WrapMode::ClampForever);
}

TEST_F(BikeControllerTest, WheelsSpinAFixedStepEveryFrame) {
  GameObject* go = GameObject::Create("Wheels");
  auto* spinner = go->AddComponent<WheelRotator>();
  Transform* front = GameObject::Create("Front", go->transform())->transform();
  Transform* rear = GameObject::Create("Rear", go->transform())->transform();
  // Front starts unrotated, so it cannot tell its own axis from the parent's; this quarter turn
  // about y can. The spin is 5 degrees a frame with no frame time in it: 3 x 5 = 15.
  rear->SetLocalRotation(Euler(0, 90, 0));
  spinner->wheels = {front, rear};
  spinner->direction = {1, 0, 0};
  spinner->speed = 5.0f;
  world.Step(3);
  EXPECT_LT(Angle(front->localRotation(), Euler(15, 0, 0)), 1e-3f);
  EXPECT_LT(Angle(rear->localRotation(), Euler(0, 90, 0) * Euler(15, 0, 0)), 1e-3f) << "about its own axis";
}

}  // namespace
}  // namespace ride_test
