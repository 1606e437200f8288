// The wheelie: its speed threshold, its toggle, its end when the bike slows, and its own lean.

#include "ride/wheelie.h"

#include <gtest/gtest.h>

#include "bike_fixture.h"
#include "engine/anim/animator.h"

namespace ride_test {
namespace {

class WheelieTest : public RideTest {
 protected:
  // A body model and, beside it, the rider model with the animator bool the wheelie drives; the
  // rider's pose is where the body returns to during a wheelie.
  void Build(SteerMode preset = SteerMode::Buttons) {
    MakeInputSystem(preset);
    bike = MakeSpeedSource();
    body = GameObject::Create("Body", bike->transform())->transform();
    GameObject* rider = GameObject::Create("Rider", bike->transform());
    animator = rider->AddComponent<Animator>();
    animator->AddBool("Wheelie");
    wheelie = rider->AddComponent<Wheelie>();
    wheelie->carBody = body;
    world.Step();
  }

  // The bike's speed as the wheelie sees it from the next frame on.
  void RideAt(float speed) {
    bike->currentSpeed = speed;
    world.Step();
  }

  void ExpectState(bool on) {
    EXPECT_EQ(wheelie->state, on);
    EXPECT_EQ(bike->isWheelie, on);
    EXPECT_EQ(animator->GetBool("Wheelie"), on);
  }

  BikeController* bike = nullptr;
  Transform* body = nullptr;
  Animator* animator = nullptr;
  Wheelie* wheelie = nullptr;
};

TEST_F(WheelieTest, StartsOnlyFromTargetSpeedAndASecondPressEndsIt) {
  Build();
  EXPECT_EQ(wheelie->controller.get(), bike);
  struct Case {
    float speed;
    bool startsWheelie;
  };
  const Case cases[] = {{0.0f, false}, {42.9f, false}, {43.0f, true}, {120.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    RideAt(c.speed);
    wheelie->WheelieInput();
    ExpectState(c.startsWheelie);
    if (c.startsWheelie) {
      wheelie->WheelieInput();
      ExpectState(false);
    }
  }
}

TEST_F(WheelieTest, EndsByItselfOnTheFirstSlowFrame) {
  Build();
  RideAt(50.0f);
  wheelie->WheelieInput();
  RideAt(43.0f);
  ExpectState(true);
  RideAt(42.99f);
  ExpectState(false);
  wheelie->WheelieInput();
  ExpectState(false);
}

TEST_F(WheelieTest, LeansTheBodyTowardsTheRiderWhileOn) {
  Build();
  RideAt(60.0f);
  bike->steerInput = 0.4f;
  world.Step();
  EXPECT_EQ(RollOf(body->localRotation()), 0.0f) << "no lean without a wheelie";

  wheelie->WheelieInput();
  world.Step();
  // A 0.3 degree step to the right, then 4.3 / 60 of the way back to the rider's pose.
  EXPECT_NEAR(RollOf(body->localRotation()), -0.3f * (1.0f - 4.3f * kFrame), 1e-4f);
  bike->steerInput = -0.4f;
  world.Step(2);
  EXPECT_GT(RollOf(body->localRotation()), 0.0f);
}

TEST_F(WheelieTest, TiltSteeringScalesTheLeanByTheTilt) {
  script.SetAcceleration({0.0f, 0.0f, 0.0f});
  Build(SteerMode::Accelerometer);
  RideAt(60.0f);
  wheelie->WheelieInput();
  bike->steerInput = 1.0f;
  world.Step(5);
  EXPECT_EQ(RollOf(body->localRotation()), 0.0f) << "no tilt, no lean";
  script.SetAcceleration({-0.5f, 0.0f, 0.0f});
  world.Step();
  EXPECT_NEAR(RollOf(body->localRotation()), -0.15f * (1.0f - 4.3f * kFrame), 1e-4f);
}

}  // namespace
}  // namespace ride_test
