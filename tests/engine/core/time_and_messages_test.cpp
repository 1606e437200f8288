// Frame clocks, physics steps under time scale, and string messages across threads.

#include <gtest/gtest.h>

#include <thread>

#include "engine/core/messages.h"
#include "engine/core/time.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Checks the clocks by stepping a headless world a known number of frames and counting what ran,
// then checks message delivery by recording what a component receives. StepCounter counts physics
// steps and Receiver keeps message arguments with the thread they arrived on. Posted messages wait
// for a Step, while sent ones arrive within the call.
class StepCounter : public Component {
 public:
  int steps = 0;
  float stepDelta = 0.0f;
  void FixedUpdate() override {
    ++steps;
    // Read inside FixedUpdate, where deltaTime is expected to give the fixed step and not the
    // frame's length.
    stepDelta = Time::deltaTime();
  }
};

struct ScaleCase {
  float timeScale;
  int frames;
  int expectedSteps;
};

TEST(Time, PhysicsStepsFollowScaledTime) {
  // Steps follow scaled time: 60 frames at half speed are 0.5 s, hence 30 steps of 1/60 s, and 30
  // frames at double speed are 1 s, hence 60.
  const ScaleCase cases[] = {{1.0f, 60, 60}, {0.5f, 60, 30}, {0.0f, 60, 0}, {2.0f, 30, 60}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeScale);
    TestWorld world;
    auto* counter = GameObject::Create("Counter")->AddComponent<StepCounter>();
    Time::SetTimeScale(c.timeScale);
    world.Step(c.frames);
    EXPECT_EQ(counter->steps, c.expectedSteps);
    // At scale zero no step runs, so stepDelta was never written.
    if (c.expectedSteps > 0) {
      EXPECT_FLOAT_EQ(counter->stepDelta, Time::fixedDeltaTime());
    }
    // The real clock ignores the scale: 30 frames at scale 2 give 0.5 s here and 1 s of game time
    // below.
    EXPECT_NEAR(Time::realtimeSinceStartup(), c.frames / 60.0, 1e-4);
    EXPECT_NEAR(Time::time(), c.frames / 60.0 * c.timeScale, 1e-4);
  }
}

TEST(Time, LongFramesAreCappedByMaximumDeltaTime) {
  TestWorld world({.frameTime = 1.0, .realWeb = false, .dataDir = {}});
  auto* counter = GameObject::Create("Counter")->AddComponent<StepCounter>();
  world.Step();
  // The unscaled delta keeps the full second; only the scaled one is capped.
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
  EXPECT_EQ(counter->steps, 20);  // a third of a second of 1/60 steps
  EXPECT_EQ(Time::frameCount(), 1);
}

class Receiver : public Component {
 public:
  std::vector<std::string> got;
  std::thread::id thread;
  void Awake() override {
    RegisterMessage("AlertCallback", [this](const std::string& arg) {
      got.push_back(arg);
      thread = std::this_thread::get_id();
    });
  }
};

TEST(Messages, PostedFromAnotherThreadArriveOnTheMainThreadNextFrame) {
  TestWorld world;
  auto* r = GameObject::Create("PluginManager")->AddComponent<Receiver>();
  std::thread worker([] {
    for (int i = 0; i < 100; ++i) Messages::Post("PluginManager", "AlertCallback", std::to_string(i));
  });
  // Joining first means all 100 posts are queued before the check, so an empty list shows that
  // delivery waits for the frame.
  worker.join();
  EXPECT_TRUE(r->got.empty());
  world.Step();
  ASSERT_EQ(r->got.size(), 100u);
  EXPECT_EQ(r->got.front(), "0");
  EXPECT_EQ(r->got.back(), "99");
  EXPECT_EQ(r->thread, std::this_thread::get_id());
}

TEST(Messages, SendOnTheMainThreadIsImmediateAndStrangersAreLogged) {
  TestWorld world;
  auto* r = GameObject::Create("PluginManager")->AddComponent<Receiver>();
  Messages::Send("PluginManager", "AlertCallback", "yes");
  EXPECT_EQ(r->got, std::vector<std::string>{"yes"});
  // The two failures are told apart in the log: a known object without the method, then an unknown
  // object.
  Messages::Send("PluginManager", "NoSuchMethod", "x");
  Messages::Send("Nobody", "AlertCallback", "x");
  EXPECT_TRUE(world.HasLog("NoSuchMethod has no receiver", LogLevel::Error));
  EXPECT_TRUE(world.HasLog("no object named 'Nobody'", LogLevel::Error));
}

}  // namespace
