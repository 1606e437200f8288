// The ride cameras: follow distance, speed-scaled shake, the camera pivot's lean and the
// handlebar's turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bike_fixture.h"
#include "ride/camera_follow.h"
#include "ride/camera_lean.h"
#include "ride/camera_shake.h"
#include "ride/steering_wheel_lean.h"

namespace ride_test {
namespace {

// Feeds the cameras from a disabled BikeController tagged "Player", so speed and steering are just
// what a test writes, and checks the resulting transforms against worked-out numbers. The shake
// and lean fixtures also run a first frame, so that the components have started before a test
// changes the inputs. The lean fixture mounts the camera pivot and the handlebar on one bike,
// which lets two parameter suites share its Build and case type.
class CameraFollowTest : public RideTest {
 protected:
  void SetUp() override {
    bike = MakeSpeedSource();
    bike->transform()->SetPosition({0.0f, 0.43f, 100.0f});
    camera = GameObject::Create("RideCamera");
    // x and y differ from the bike's, so a camera that copied them would fail the position checks.
    camera->transform()->SetPosition({2.0f, 3.5f, 0.0f});
    follow = camera->AddComponent<CameraFollow>();
  }

  Vector3 cameraAt() const { return camera->transform()->position(); }

  BikeController* bike = nullptr;
  GameObject* camera = nullptr;
  CameraFollow* follow = nullptr;
};

TEST_F(CameraFollowTest, StaysFourteenBehindAlongTheRoadOnly) {
  world.Step();
  EXPECT_EQ(cameraAt(), Vector3(2.0f, 3.5f, 0.0f)) << "idle until the end of the first frame";
  EXPECT_TRUE(follow->started);

  const Vector3 bikeAt[] = {{0.0f, 0.43f, 100.0f}, {4.5f, 0.43f, 180.0f}, {-3.0f, 2.0f, 181.0f}};
  for (const Vector3& p : bikeAt) {
    // The camera must arrive within one frame, without smoothing: a bike at z 180 puts it at 166
    // at once.
    bike->transform()->SetPosition(p);
    world.Step();
    EXPECT_EQ(cameraAt(), Vector3(2.0f, 3.5f, p.z - 14.0f));
  }
}

TEST_F(CameraFollowTest, WhenFinishedDriftsOnByMinusZOffsetPerSecond) {
  // The first frame starts the follower and the second puts the camera at 100 - 14 = 86. Once
  // finished, it drifts 14 units in a second to 100, where following would have held it at 86.
  world.Step(2);
  follow->isFinished = true;
  world.StepSeconds(1.0);
  EXPECT_NEAR(cameraAt().z, 86.0f + 14.0f, 1e-3f);
  EXPECT_EQ(cameraAt().x, 2.0f);
}

TEST_F(CameraFollowTest, WithoutAPlayerTheCameraStays) {
  bike->gameObject()->tag = "Untagged";
  world.Step(3);
  EXPECT_FALSE(follow->started);
  EXPECT_EQ(cameraAt(), Vector3(2.0f, 3.5f, 0.0f));
  EXPECT_TRUE(world.HasLog("CameraFollow", LogLevel::Error));
}

class CameraShakeTest : public RideTest {
 protected:
  CameraShake& Build(int vibrate) {
    // Stored before the component's first frame, which takes isActive from it: 3 turns the shake
    // on, 0 leaves it off.
    PlayerPrefs::SetInt("Vibrate", vibrate);
    bike = MakeSpeedSource();
    GameObject* rig = GameObject::Create("RideCamera");
    GameObject* lens = GameObject::Create("Lens", rig->transform());
    lens->transform()->SetLocalPosition(home);
    shake = lens->AddComponent<CameraShake>();
    world.Step();
    return *shake;
  }

  // The largest distance from the shake's centre over some frames.
  float WidestOffset(int frames) {
    float widest = 0.0f;
    for (int i = 0; i < frames; ++i) {
      world.Step();
      widest = std::max(widest, glm::distance(shake->transform()->localPosition(), home));
    }
    return widest;
  }

  const Vector3 home{0.0f, 0.2f, -0.5f};
  BikeController* bike = nullptr;
  CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, RadiusIsSpeedOverOneMillionFourHundredThousand) {
  CameraShake& s = Build(3);
  EXPECT_TRUE(s.isActive);
  EXPECT_EQ(s.originalPos, home);
  EXPECT_FLOAT_EQ(s.decreaseFactor, 0.1f);

  bike->currentSpeed = 140.0f;
  // 140 / 1,400,000 = 0.0001 is a radius, so the offset is bounded by it and not compared for
  // equality. The extra 1e-6 below covers rounding.
  const float widest = WidestOffset(30);
  EXPECT_FLOAT_EQ(s.shakeAmount, 1e-4f);
  EXPECT_GT(widest, 0.0f);
  EXPECT_LE(widest, 1e-4f + 1e-6f);

  bike->currentSpeed = 0.0f;
  world.Step();
  EXPECT_EQ(shake->transform()->localPosition(), home);
}

TEST_F(CameraShakeTest, VibrationOffMeansNoShakeUntilSwitchedOn) {
  CameraShake& s = Build(0);
  EXPECT_FALSE(s.isActive);
  bike->currentSpeed = 200.0f;
  EXPECT_EQ(WidestOffset(20), 0.0f);

  s.isActive = true;  // as the pause menu does on resume with "Vibrate" on
  EXPECT_GT(WidestOffset(20), 0.0f);

  s.isActive = false;
  const Vector3 left = shake->transform()->localPosition();
  world.Step(5);
  EXPECT_EQ(shake->transform()->localPosition(), left) << "the last offset stays";
}

TEST_F(CameraShakeTest, RunsDownAndThenRestsAtTheCentre) {
  CameraShake& s = Build(3);
  EXPECT_EQ(s.shakeDuration, 100000.0f) << "nothing runs down before the bike is found";
  bike->currentSpeed = 280.0f;
  s.shakeDuration = 0.0025f;  // a frame and a half at 0.1 per second
  // Each frame takes 0.1 / 60 = 0.00167: the first leaves 0.00083 and the second uses up the rest.
  // The value must end at exactly 0 and the lens at its centre, although the speed is still 280.
  world.Step(3);
  EXPECT_EQ(s.shakeDuration, 0.0f);
  EXPECT_EQ(shake->transform()->localPosition(), home);
}

struct LeanCase {
  const char* name;
  SteerMode preset;
  float tilt;
  float speed;
  float steer;
  float stepPerFrame;
};

// The pivot and handlebar both sit inside the bike; their lean inputs come from its fields.
class LeanTest : public RideTest {
 protected:
  void Build(const LeanCase& c) {
    MakeInputSystem(c.preset);
    script.SetAcceleration({c.tilt, 0.0f, 0.0f});
    bike = MakeSpeedSource();
    bike->steerSpeed = 0.0f;  // the handlebar then never returns, so its steps add up
    GameObject* rig = GameObject::Create("CameraRig", bike->transform());
    pivot = GameObject::Create("Pivot", rig->transform())->transform();
    cameraLean = rig->AddComponent<CameraLean>();
    cameraLean->target = pivot;
    cameraLean->leanSpeed = 0.0f;
    bar = GameObject::Create("Handlebar", bike->transform())->transform();
    barLean = bike->gameObject()->AddComponent<SteeringWheelLean>();
    barLean->target = bar;
    world.Step();
    // Written after the first frame, so the four frames a test then runs are the ones that use
    // these inputs.
    bike->currentSpeed = c.speed;
    bike->steerInput = c.steer;
  }

  BikeController* bike = nullptr;
  Transform* pivot = nullptr;
  Transform* bar = nullptr;
  CameraLean* cameraLean = nullptr;
  SteeringWheelLean* barLean = nullptr;
};

class CameraLeanTest : public LeanTest, public ::testing::WithParamInterface<LeanCase> {};

TEST_P(CameraLeanTest, RollsLessAtSpeedDownToATenthOfADegree) {
  const LeanCase& c = GetParam();
  Build(c);
  world.Step(4);
  EXPECT_NEAR(RollOf(pivot->localRotation()), 4.0f * c.stepPerFrame, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraLeanTest,
                         ::testing::Values(LeanCase{"RightAtRest", SteerMode::Buttons, 0.0f, 0.0f, 1.0f, -0.3f},
                                           LeanCase{"RightAtSpeed20", SteerMode::Buttons, 0.0f, 20.0f, 1.0f, -0.1f},
                                           LeanCase{"LeftAtSpeed7_4", SteerMode::Buttons, 0.0f, 7.4f, -0.5f, 0.2f},
                                           LeanCase{"LeftAtSpeed100", SteerMode::Buttons, 0.0f, 100.0f, -0.5f, 0.1f},
                                           LeanCase{"TiltHalfG", SteerMode::Accelerometer, 0.5f, 0.0f, 1.0f, -0.15f},
                                           LeanCase{"Straight", SteerMode::Buttons, 0.0f, 0.0f, 0.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

class HandlebarLeanTest : public LeanTest, public ::testing::WithParamInterface<LeanCase> {};

TEST_P(HandlebarLeanTest, TurnsAFixedStepTimesTheTilt) {
  const LeanCase& c = GetParam();
  Build(c);
  world.Step(4);
  EXPECT_NEAR(TurnOf(bar->localRotation()), 4.0f * c.stepPerFrame, 1e-4f);
}

// Neither speed 80 nor a steer of 0.3 alters the 0.14 step. In accelerometer mode the tilt's size
// scales it, 0.14 x 0.5 = 0.07, and zero tilt cancels it even at full steer.
INSTANTIATE_TEST_SUITE_P(Cases, HandlebarLeanTest,
                         ::testing::Values(LeanCase{"Right", SteerMode::Buttons, 0.0f, 80.0f, 0.3f, 0.14f},
                                           LeanCase{"Left", SteerMode::Buttons, 0.0f, 0.0f, -1.0f, -0.14f},
                                           LeanCase{"NoTiltNoTurn", SteerMode::Accelerometer, 0.0f, 0.0f, 1.0f, 0.0f},
                                           LeanCase{"TiltHalfG", SteerMode::Accelerometer, -0.5f, 0.0f, -1.0f, -0.07f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeanTest, BothReturnTowardsTheirRestPoses) {
  Build({"", SteerMode::Buttons, 0.0f, 0.0f, 0.0f, 0.0f});
  cameraLean->leanSpeed = 3.0f;
  bike->steerSpeed = 30.0f;  // the handlebar returns at a tenth of it
  // A rest pose away from identity shows that the handlebar goes back to its own rotation. Its
  // rate is 30 / 10 = 3, the same as the pivot's, so in one frame both offsets shrink by 3 / 60,
  // from 10 degrees to 9.5.
  barLean->orginalRotation = Euler(20, 0, 0);
  pivot->SetLocalRotation(Euler(0, 0, 10));
  bar->SetLocalRotation(Euler(20, 0, 0) * Euler(0, 10, 0));
  world.Step();
  EXPECT_NEAR(RollOf(pivot->localRotation()), 10.0f * (1.0f - 3.0f * kFrame), 0.01f);
  EXPECT_NEAR(Angle(bar->localRotation(), Euler(20, 0, 0)), 10.0f * (1.0f - 3.0f * kFrame), 0.01f);
  EXPECT_FLOAT_EQ(barLean->leanSpeed, 3.0f);
}

}  // namespace
}  // namespace ride_test
