/*
 * Checks clip playback by reading where a child transform ends up after simulated time. A test
 * sets wrap mode, speed or pose, starts a clip with Play or CrossFade, steps the world and
 * compares x. The main clip moves x from 0 to 10 in one second, so at full weight x is ten times
 * the clip time and the expected numbers can be worked out by hand. States reached by indexing the
 * component with a clip name are live: a speed changed there applies from the next step.
 */
#include "engine/anim/animation.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "support/test_world.h"

namespace engine {
namespace {

// A throttle hand: "Hand" with a child "Grip" that a 1-second clip slides from x 0 to x 10 while
// turning it a quarter turn about z.
class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hand = GameObject::Create("Hand");
    grip = GameObject::Create("Grip", hand->transform())->transform();
    animation = hand->AddComponent<Animation>();

    auto twist = std::make_shared<AnimationClip>("Throttle");
    // Keys name the transform they move, so this must match the name of the child created above.
    twist->AddPositionKey("Grip", 0.0f, Vec3::zero);
    twist->AddPositionKey("Grip", 1.0f, {10, 0, 0});
    twist->AddRotationKey("Grip", 0.0f, kIdentity);
    twist->AddRotationKey("Grip", 1.0f, Euler(0, 0, 90));
    animation->AddClip(twist, "Throttle");

    auto rest = std::make_shared<AnimationClip>("Rest", WrapMode::Loop);
    // A single key makes a constant pose. Its x of 20 lies outside the other clip's 0 to 10, so a
    // position shows which clip supplied it.
    rest->AddPositionKey("Grip", 0.0f, {20, 0, 0});
    animation->AddClip(rest, "Rest");
  }

  float gripX() const { return grip->localPosition().x; }

  testing_support::TestWorld world;
  GameObject* hand = nullptr;
  Transform* grip = nullptr;
  Animation* animation = nullptr;
};

// Expected state 1.5 s into a one-second clip, half a second past its end.
struct WrapCase {
  WrapMode mode;
  bool playing;
  float time;
  float x;
};

TEST_F(AnimationTest, WrapModesDecideWhatIsLeftAfterTheEnd) {
  const WrapCase cases[] = {
      {WrapMode::Once, false, 0.0f, 0.0f},          // stopped, back on the first frame
      {WrapMode::Loop, true, 0.5f, 5.0f},           // half-way through the second round
      {WrapMode::ClampForever, true, 1.0f, 10.0f},  // holds the last pose
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // All cases share one component, so this ends the clip the looping case leaves running.
    animation->Stop();
    (*animation)["Throttle"].wrapMode = c.mode;
    ASSERT_TRUE(animation->Play("Throttle"));
    world.StepSeconds(1.5);
    EXPECT_EQ(animation->IsPlaying("Throttle"), c.playing);
    EXPECT_NEAR((*animation)["Throttle"].time, c.time, 1e-3);
    EXPECT_NEAR(gripX(), c.x, 1e-2);
  }
}

TEST_F(AnimationTest, NormalisedTimeFollowsSpeed) {
  AnimationState& s = (*animation)["Throttle"];
  s.speed = 2.0f;
  animation->Play("Throttle");
  // At speed 2, a quarter second of world time moves the clip by 0.5 s.
  world.StepSeconds(0.25);
  EXPECT_NEAR(s.normalizedTime(), 0.5f, 1e-3);
  EXPECT_NEAR(gripX(), 5.0f, 1e-2);

  s.SetNormalizedTime(0.25f);
  // With speed 0 the step samples the pose at the time just set without advancing it.
  s.speed = 0.0f;
  world.Step();
  EXPECT_NEAR(s.time, 0.25f, 1e-6);
  EXPECT_NEAR(gripX(), 2.5f, 1e-3);
}

TEST_F(AnimationTest, BackwardsFromRestStartsAtTheEndAndHoldsTheFirstPose) {
  AnimationState& s = (*animation)["Throttle"];
  s.wrapMode = WrapMode::ClampForever;
  s.speed = -1.0f;
  // A zero-length fade gives the clip its full weight at once, so x shows the clip alone. Starting
  // from the end, 0.25 s backwards leaves time 0.75.
  animation->CrossFade("Throttle", 0.0f);
  world.StepSeconds(0.25);
  EXPECT_NEAR(s.time, 0.75f, 1e-3);
  EXPECT_NEAR(gripX(), 7.5f, 1e-2);

  // Unclamped, the time would reach -0.25. It stops at exactly 0, and the clip still counts as
  // playing.
  world.StepSeconds(1.0);
  EXPECT_TRUE(animation->IsPlaying("Throttle"));
  EXPECT_EQ(s.time, 0.0f);
  EXPECT_NEAR(gripX(), 0.0f, 1e-4);
}

TEST_F(AnimationTest, ReversingWhilePlayingGoesBackFromTheCurrentTime) {
  // The gear change: the hand is held twisted, then twists back at double speed.
  AnimationState& s = (*animation)["Throttle"];
  s.wrapMode = WrapMode::ClampForever;
  animation->CrossFade("Throttle");
  world.StepSeconds(2.0);
  ASSERT_NEAR(gripX(), 10.0f, 1e-4);

  s.speed = -2.0f;
  // Fading to the clip that is already playing must keep its time: from 1.0, a quarter second at
  // speed -2 gives 0.5.
  animation->CrossFade("Throttle");
  world.StepSeconds(0.25);
  EXPECT_NEAR(s.time, 0.5f, 1e-3);
  EXPECT_NEAR(gripX(), 5.0f, 1e-2);
}

struct FadeCase {
  const char* from;  // playing before the fade; null: nothing plays
  float startX;
};

TEST_F(AnimationTest, CrossFadeBlendsFromTheCurrentPoseAndEndsOnTheTarget) {
  const FadeCase cases[] = {{nullptr, -4.0f}, {"Rest", 20.0f}};
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.from ? c.from : "rest pose");
    animation->Stop();
    // With nothing playing, the blend starts from whatever the transform holds, so the pose is set
    // by hand.
    grip->SetLocalPosition({-4, 0, 0});
    grip->SetLocalRotation(kIdentity);
    if (c.from) {
      animation->Play(c.from);
      // One step lets the clip write its x of 20 before the fade begins.
      world.Step();
    }
    AnimationState& target = (*animation)["Throttle"];
    target.wrapMode = WrapMode::ClampForever;
    target.speed = 0.0f;  // stays on its first frame: x 0, no turn
    animation->CrossFade("Throttle", 0.3f);

    // Half of the 0.3 s fade gives weight 0.5. The target's x is 0, so half the start remains: -2
    // from -4, or 10 from 20.
    world.StepSeconds(0.15);
    EXPECT_NEAR(target.weight, 0.5f, 1e-3);
    EXPECT_NEAR(gripX(), c.startX / 2.0f, 1e-2);

    world.StepSeconds(0.15);
    EXPECT_EQ(target.weight, 1.0f);
    EXPECT_NEAR(gripX(), 0.0f, 1e-4);
    // The clip faded out is stopped, although it loops.
    EXPECT_FALSE(animation->IsPlaying("Rest"));
    EXPECT_TRUE(animation->IsPlaying("Throttle"));
  }
}

TEST_F(AnimationTest, CrossFadeRepeatedEveryFrameFinishesOnTime) {
  // A held throttle asks for the same fade every frame; it must not restart the blend.
  grip->SetLocalPosition({-6, 0, 0});
  (*animation)["Throttle"].wrapMode = WrapMode::ClampForever;
  for (int frame = 1; frame <= 60; ++frame) {
    animation->CrossFade("Throttle", 0.5f);
    world.Step();
    // A quarter second in: half-way from -6 to the clip's 2.5.
    if (frame == 15) {
      EXPECT_NEAR(gripX(), -1.75f, 1e-2);
    }
  }
  // Sixty steps make one second, so the fade is over and the clip has reached its last key.
  EXPECT_NEAR(gripX(), 10.0f, 1e-4);
  EXPECT_LT(Angle(grip->localRotation(), Euler(0, 0, 90)), 0.1f);
}

TEST_F(AnimationTest, PausedGameFreezesTheClip) {
  animation->Play("Throttle");
  world.StepSeconds(0.5);
  Time::SetTimeScale(0.0f);
  world.StepSeconds(0.5);
  // The scale is set through a static call, so it is put back before the checks. Had the pause not
  // held, x would be 10.
  Time::SetTimeScale(1.0f);
  EXPECT_NEAR(gripX(), 5.0f, 1e-2);
}

TEST_F(AnimationTest, UnknownClipIsRefusedWithOneLogLine) {
  EXPECT_FALSE(animation->Play("Wave"));
  EXPECT_TRUE(world.HasLog("has no clip named 'Wave'", LogLevel::Error));
  // Drops the line from Play, so the count below covers only the two uses of the index operator,
  // which still returns a writable state.
  world.ClearLogs();
  (*animation)["Wave"].speed = 3.0f;
  (*animation)["Wave"].speed = 4.0f;
  EXPECT_EQ(world.logs().size(), 1u);
  EXPECT_FALSE(animation->isPlaying());
}

TEST_F(AnimationTest, MissingChildIsReportedOnce) {
  auto clip = std::make_shared<AnimationClip>("Lost");
  clip->AddPositionKey("Nowhere", 0.0f, Vec3::one);
  animation->AddClip(clip, "Lost");
  animation->Play("Lost");
  world.Step(3);
  int lines = 0;
  // Each comparison adds 0 or 1, which counts the matching lines over three steps.
  for (const LogLine& l : world.logs()) lines += l.text.find("no child 'Nowhere'") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace engine
