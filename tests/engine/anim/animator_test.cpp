/*
 * Drives a small state machine through bools and reads the blend from the object's x. Each state
 * holds one constant pose, so x at any moment tells both the state and how far a transition has
 * come. A transition makes its target the current state at once, while the pose is still blending
 * towards it.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "support/test_world.h"

namespace engine {
namespace {

std::shared_ptr<AnimationClip> Pose(const std::string& name, float x) {
  auto clip = std::make_shared<AnimationClip>(name);
  // An empty name targets the animated object itself, and a single key keeps x constant.
  clip->AddPositionKey("", 0.0f, {x, 0, 0});
  return clip;
}

// The rider model: riding at x 0, wheelie at x 10, crashed at x -5.
class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rider = GameObject::Create("Rider");
    animator = rider->AddComponent<Animator>();
    animator->AddState({"Ride", Pose("Ride", 0.0f)});
    animator->AddState({"Wheelie", Pose("Wheelie", 10.0f)});
    animator->AddState({"Dead", Pose("Dead", -5.0f), 1.0f, WrapMode::ClampForever});
    animator->AddTransition({"Ride", "Wheelie", {{"Wheelie", true}}, 0.2f});
    animator->AddTransition({"Wheelie", "Ride", {{"Wheelie", false}}, 0.2f});
    // An empty source name matches any state.
    animator->AddTransition({"", "Dead", {{"Dead", true}}, 0.1f});
    animator->AddTransition({"Dead", "Ride", {{"Dead", false}}, 0.0f});
  }

  float x() const { return rider->transform()->localPosition().x; }

  testing_support::TestWorld world;
  GameObject* rider = nullptr;
  Animator* animator = nullptr;
};

TEST_F(AnimatorTest, BoolsSelectStatesAndTransitionsBlend) {
  world.Step();
  EXPECT_EQ(animator->currentState(), "Ride");
  EXPECT_NEAR(x(), 0.0f, 1e-5);

  animator->SetBool("Wheelie", true);
  // Half of the 0.2 s blend, so x is midway between 0 and 10.
  world.StepSeconds(0.1);
  EXPECT_EQ(animator->currentState(), "Wheelie");
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_NEAR(x(), 5.0f, 1e-2);
  world.StepSeconds(0.1);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_NEAR(x(), 10.0f, 1e-4);

  // Dead wins from any state, and holding it true does not restart the fade.
  animator->SetBool("Dead", true);
  // Half of the 0.1 s blend from 10 to -5 gives 2.5.
  world.StepSeconds(0.05);
  EXPECT_EQ(animator->currentState(), "Dead");
  EXPECT_NEAR(x(), 2.5f, 1e-2);
  world.StepSeconds(0.5);
  EXPECT_FALSE(animator->IsInTransition());
  EXPECT_NEAR(x(), -5.0f, 1e-4);

  // One transition per frame: out of Dead into Ride, then on to Wheelie since it is still true.
  animator->SetBool("Dead", false);
  world.Step();
  EXPECT_EQ(animator->currentState(), "Ride");
  // The way out of Dead has a zero blend time, so x is 0 at once.
  EXPECT_NEAR(x(), 0.0f, 1e-5);
  world.Step();
  EXPECT_EQ(animator->currentState(), "Wheelie");
}

TEST_F(AnimatorTest, SpeedScalesBlendTime) {
  world.Step();
  animator->speed = 0.5f;
  animator->SetBool("Wheelie", true);
  // Half speed stretches the 0.2 s blend to 0.4 s, so 0.2 s is its middle.
  world.StepSeconds(0.2);
  EXPECT_NEAR(x(), 5.0f, 1e-2);
}

TEST_F(AnimatorTest, PlayJumpsWithoutBlend) {
  world.Step();
  // Without this, the transition back to Ride would fire on the next step, since it asks for the
  // bool to be false.
  animator->SetBool("Wheelie", true);
  EXPECT_TRUE(animator->Play("Wheelie"));
  EXPECT_FALSE(animator->IsInTransition());
  world.Step();
  EXPECT_NEAR(x(), 10.0f, 1e-5);
  EXPECT_FALSE(animator->Play("Fly"));
  EXPECT_EQ(animator->currentState(), "Wheelie");
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedAndIgnored) {
  animator->SetBool("Jump", true);
  animator->SetBool("Jump", true);
  EXPECT_FALSE(animator->GetBool("Jump"));
  // It has no conditions, so it would fire on the first step if it were accepted.
  animator->AddTransition({"Ride", "Fly", {}, 0.1f});
  world.Step(2);
  EXPECT_EQ(animator->currentState(), "Ride");

  int parameterLines = 0;
  for (const LogLine& l : world.logs()) parameterLines += l.text.find("no parameter 'Jump'") != std::string::npos;
  EXPECT_EQ(parameterLines, 1);
  EXPECT_TRUE(world.HasLog("'Ride' -> 'Fly': unknown state", LogLevel::Error));
}

}  // namespace
}  // namespace engine
