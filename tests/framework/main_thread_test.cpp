// The dispatcher: calls from any thread run on the main thread in queue order, parameterised calls
// first, and neither a throwing call nor a paused game stops it.

#include "framework/main_thread.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "support/test_world.h"

using framework::MainThread;
using testing_support::TestWorld;

namespace {

// Queues calls through the static MainThread functions, steps the world and reads from the ran
// list what was executed and in which order. The constructor steps one frame after adding the
// component, because its start drops whatever was queued earlier; a test must build the fixture
// before it queues anything. Note and NoteWith make callables that record themselves, and Note
// also latches offMain if it runs on a thread other than the one that built the fixture.
struct Dispatcher {
  TestWorld world;
  std::vector<std::string> ran;
  std::thread::id mainThread = std::this_thread::get_id();
  bool offMain = false;

  Dispatcher() {
    engine::GameObject::Create("PluginManager")->AddComponent<MainThread>();
    world.Step();  // started: the queues are fresh
  }
  MainThread::Func Note(std::string what) {
    return [this, what] {
      offMain |= std::this_thread::get_id() != mainThread;
      ran.push_back(what);
    };
  }
  MainThread::Function NoteWith(std::string what) {
    // any_cast needs the exact type, so the parameter has to be queued as an int.
    return [this, what](std::any p) { ran.push_back(what + "=" + std::to_string(std::any_cast<int>(p))); };
  }
};

TEST(MainThreadDispatcher, RunsCallsFromAnotherThreadOnTheMainThreadParameterisedFirst) {
  Dispatcher d;
  std::thread sdk([&] {
    MainThread::Call(d.Note("first"));
    MainThread::Call(d.Note("second"));
    MainThread::Call(d.NoteWith("reward"), std::any(1000));
  });
  // Joining first guarantees that all three calls are queued and that reading the unsynchronised
  // list below is no data race.
  sdk.join();
  EXPECT_TRUE(d.ran.empty());  // nothing runs inside Call
  ASSERT_TRUE(d.world.StepUntil([&] { return !d.ran.empty(); }, 5));
  // The reward was queued last and still comes first; the plain calls keep their own order.
  EXPECT_EQ(d.ran, (std::vector<std::string>{"reward=1000", "first", "second"}));
  EXPECT_FALSE(d.offMain);
}

TEST(MainThreadDispatcher, CallsQueuedByARunningCallRunInTheSamePass) {
  Dispatcher d;
  MainThread::Call([&] {
    d.ran.push_back("outer");
    MainThread::Call(d.Note("inner"));
  });
  // Stepping ends as soon as the list is non-empty, so finding "inner" there too shows that it ran
  // in the same pass as "outer".
  ASSERT_TRUE(d.world.StepUntil([&] { return !d.ran.empty(); }, 5));
  EXPECT_EQ(d.ran, (std::vector<std::string>{"outer", "inner"}));
}

TEST(MainThreadDispatcher, AThrowingCallIsReportedAndDroppedAndTheRestRun) {
  Dispatcher d;
  MainThread::Call([](std::any) { throw std::runtime_error("adapter exploded"); }, std::any(0));
  // An int is not a std::exception, so a handler catching only that type would let this one
  // escape.
  MainThread::Call([] { throw 42; });
  MainThread::Call(d.Note("after"));
  ASSERT_TRUE(d.world.StepUntil([&] { return !d.ran.empty(); }, 5));
  EXPECT_EQ(d.ran, std::vector<std::string>{"after"});
  EXPECT_EQ(MainThread::pendingCount(), 0u);
  EXPECT_TRUE(d.world.HasLog("adapter exploded", engine::LogLevel::Error));
  // The executor goes on.
  MainThread::Call(d.Note("later"));
  d.world.Step(2);
  EXPECT_EQ(d.ran.back(), "later");
}

TEST(MainThreadDispatcher, DeliversWhileTheGameIsPausedAtTimeScaleZero) {
  Dispatcher d;
  // The queued call itself restores the time scale, so a dispatcher that waited on scaled time
  // would never reach it.
  engine::Time::SetTimeScale(0.0f);
  MainThread::Call([&] {
    d.ran.push_back("reward");
    engine::Time::SetTimeScale(1.0f);  // what a finished rewarded video does
  });
  d.world.Step(3);
  EXPECT_EQ(d.ran, std::vector<std::string>{"reward"});
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST(MainThreadDispatcher, CallsQueuedBeforeItStartsAreDropped) {
  TestWorld world;
  bool ran = false;
  MainThread::Call([&] { ran = true; });
  engine::GameObject::Create("PluginManager")->AddComponent<MainThread>();
  world.Step(5);
  EXPECT_FALSE(ran);
}

}  // namespace
