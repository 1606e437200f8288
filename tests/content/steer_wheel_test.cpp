// The ride's steering wheel: dragged round, its angle gives a proportional steer up to a full
// button's at a full turn; let go, it springs back and the steering centres; the drawn wheel turns
// with it; hidden, it lets go of the steering.

#include "content/steer_wheel.h"

#include <cmath>

#include "content/bike_tuning.h"
#include "ride/input_system.h"
#include "ride_scene_fixture.h"

namespace content_test {
namespace {

struct TurnCase {
  float dragged;  // degrees, clockwise
  float angle;    // where the wheel stops: its limit is 120 either way
};

class SteerWheelTest : public RideScene, public ::testing::WithParamInterface<TurnCase> {
 protected:
  void SetUp() override {
    Load({.driveType = 3});
    PlayerPrefs::SetInt("SteerMode", 2);
    input = FindObjectOfType<ride::InputSystem>();
    input->UpdateSettings();
    wheel = ui::Find<content::SteerWheel>("Wheel");
    ASSERT_NE(wheel, nullptr);
    ASSERT_TRUE(wheel->gameObject()->activeInHierarchy());
    top = ui::Find<ui::RectTransform>("Wheel/Top");
    ASSERT_NE(top, nullptr);
  }

  float Steer() const { return Controller()->steerInput; }

  ride::InputSystem* input = nullptr;
  content::SteerWheel* wheel = nullptr;
  ui::RectTransform* top = nullptr;
  const float fullPress = content::BikeTunings()[0].steerButtonInput;
};

TEST_P(SteerWheelTest, ItsAngleSteersInProportionAndItSpringsBackWhenLetGo) {
  const TurnCase& c = GetParam();
  const float rimTop = top->anchoredPosition.y;
  TurnWheel(c.dragged);
  world.StepSeconds(1.0);
  EXPECT_NEAR(wheel->angle(), c.angle, 0.5f);
  EXPECT_NEAR(Steer(), fullPress * c.angle / 120.0f, fullPress * 0.01f);
  // The top mark has gone round the hub with the wheel.
  const float a = c.angle * Mathf::Deg2Rad;
  EXPECT_NEAR(top->anchoredPosition.x, rimTop * std::sin(a), 1.0f);
  EXPECT_NEAR(top->anchoredPosition.y, rimTop * std::cos(a), 1.0f);

  LetGoOfWheel();
  world.StepSeconds(0.5);
  EXPECT_EQ(wheel->angle(), 0.0f);
  EXPECT_EQ(Steer(), 0.0f) << "a straight wheel leaves the bike unsteered";
  EXPECT_NEAR(top->anchoredPosition.x, 0.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Turns, SteerWheelTest,
                         ::testing::Values(TurnCase{30.0f, 30.0f}, TurnCase{60.0f, 60.0f}, TurnCase{-90.0f, -90.0f},
                                           TurnCase{120.0f, 120.0f}, TurnCase{250.0f, 120.0f},
                                           TurnCase{-250.0f, -120.0f}));

TEST_F(SteerWheelTest, SpringingBackItSteersLessOnTheWay) {
  TurnWheel(120.0f);
  world.StepSeconds(0.5);
  LetGoOfWheel();
  world.Step(6);
  EXPECT_GT(wheel->angle(), 0.0f);
  EXPECT_LT(wheel->angle(), 120.0f);
  EXPECT_GT(Steer(), 0.0f);
  EXPECT_LT(Steer(), fullPress);
}

TEST_F(SteerWheelTest, HiddenWithTheControlsItLetsGoOfTheSteering) {
  TurnWheel(90.0f);
  world.StepSeconds(0.5);
  ASSERT_GT(Steer(), 0.0f);
  input->useKeyboard = true;  // the pause menu's keyboard switch
  input->UpdateSettings();
  EXPECT_EQ(Steer(), 0.0f);
  EXPECT_EQ(wheel->angle(), 0.0f);
}

}  // namespace
}  // namespace content_test
