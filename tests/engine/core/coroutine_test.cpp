// Coroutine waits under time scale 1 and 0, their points in the frame, and their end with the owner.

#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/net/scripted_web_backend.h"
#include "engine/net/web_request.h"
#include "support/test_world.h"
#include "support/recorder.h"

using namespace engine;
using testing_support::Journal;
using testing_support::TestWorld;

namespace {

// Marks the frame at which each wait of a sequence ended.
class Sequencer : public Component {
 public:
  // Null until a test sets it. Update, LateUpdate and FixedUpdate check for that, but EndOfFrame
  // and AfterPhysics write through it unchecked, so a test that starts those must set it first.
  Journal* journal = nullptr;
  std::vector<long long> resumedAt;
  float lastWait = 0.0f;
  bool flag = false;
  std::shared_ptr<AsyncOperation> operation;

  Coroutine Seconds(float s) {
    co_await WaitForSeconds(s);
    resumedAt.push_back(Time::frameCount());
  }
  Coroutine Realtime(float s) {
    co_await WaitForSecondsRealtime(s);
    resumedAt.push_back(Time::frameCount());
  }
  Coroutine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await WaitForNextFrame{};
      resumedAt.push_back(Time::frameCount());
    }
  }
  Coroutine UntilFlag() {
    co_await WaitUntil([this] { return flag; });
    resumedAt.push_back(Time::frameCount());
  }
  Coroutine AwaitOperation() {
    co_await operation;
    resumedAt.push_back(Time::frameCount());
  }
  Coroutine EndOfFrame() {
    co_await WaitForEndOfFrame{};
    journal->Add("co", "EndOfFrame");
  }
  Coroutine AfterPhysics() {
    co_await WaitForFixedUpdate{};
    journal->Add("co", "AfterPhysics");
  }
  Coroutine Forever() {
    for (;;) {
      co_await WaitForNextFrame{};
      resumedAt.push_back(Time::frameCount());
    }
  }
  Coroutine Child() {
    co_await WaitForSeconds(0.1f);
    resumedAt.push_back(Time::frameCount());
  }
  Coroutine Parent() {
    co_await StartCoroutine(Child());
    // The minus sign marks the parent's entry, since child and parent write to the same list: 6 is
    // the child at frame 6, -7 the parent at frame 7.
    resumedAt.push_back(-Time::frameCount());
  }
  Coroutine Throws() {
    co_await WaitForNextFrame{};
    throw std::runtime_error("boom");
  }

  void Update() override {
    if (journal) journal->Add("co", "Update");
  }
  void LateUpdate() override {
    if (journal) journal->Add("co", "LateUpdate");
  }
  void FixedUpdate() override {
    if (journal) journal->Add("co", "FixedUpdate");
  }
};

// The world must come first: members are initialised in order of declaration, and the initialiser
// of seq already creates an object in that world.
struct Fixture {
  TestWorld world;
  Sequencer* seq = GameObject::Create("Seq")->AddComponent<Sequencer>();
};

TEST(Coroutines, RunAtOnceUntilTheirFirstWait) {
  Fixture f;
  f.seq->StartCoroutine(f.seq->Frames(2));
  // The body is suspended at its first wait, before any push_back. Steps 1 and 2 then add an entry
  // each, and step 3 adds nothing because the loop is over.
  EXPECT_TRUE(f.seq->resumedAt.empty());
  f.world.Step(3);
  EXPECT_EQ(f.seq->resumedAt, (std::vector<long long>{1, 2}));
}

struct WaitCase {
  const char* name;
  float timeScale;
  bool realtime;
  float seconds;
  int frames;             // frames stepped
  long long expectedAt;   // frame of resumption, 0 for none
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class WaitTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(WaitTest, ResumesWhenItsClockHasRun) {
  const WaitCase& c = GetParam();
  Fixture f;
  Time::SetTimeScale(c.timeScale);
  // The scale is set before the coroutine starts, so the whole wait runs under it. A step is 1/60
  // s: one second ends at frame 60 at scale 1 and at frame 120 at scale 0.5, while half a second
  // of real time ends at frame 30 even at scale 0.
  f.seq->StartCoroutine(c.realtime ? f.seq->Realtime(c.seconds) : f.seq->Seconds(c.seconds));
  f.world.Step(c.frames);
  if (c.expectedAt == 0) {
    EXPECT_TRUE(f.seq->resumedAt.empty());
  } else {
    EXPECT_EQ(f.seq->resumedAt, std::vector<long long>{c.expectedAt});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, WaitTest,
    ::testing::Values(WaitCase{"ScaledOneSecond", 1.0f, false, 1.0f, 120, 60},
                      WaitCase{"ScaledHalfSpeed", 0.5f, false, 1.0f, 150, 120},
                      WaitCase{"ScaledStandsStillWhenPaused", 0.0f, false, 0.5f, 600, 0},
                      WaitCase{"RealtimeGoesOnWhenPaused", 0.0f, true, 0.5f, 600, 30},
                      WaitCase{"ZeroSecondsIsNextFrame", 1.0f, false, 0.0f, 5, 1}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

TEST(Coroutines, PausedWaitResumesAfterTimeScaleReturns) {
  Fixture f;
  f.seq->StartCoroutine(f.seq->Seconds(0.5f));
  f.world.Step(15);  // a quarter second
  Time::SetTimeScale(0.0f);
  f.world.Step(300);
  EXPECT_TRUE(f.seq->resumedAt.empty());
  Time::SetTimeScale(1.0f);
  f.world.Step(15);
  // 15 frames before the pause and 15 after it make up the half second. The 300 paused frames add
  // to the frame count only, hence 15 + 300 + 15 = 330.
  EXPECT_EQ(f.seq->resumedAt, std::vector<long long>{330});
}

TEST(Coroutines, WaitPointsWithinTheFrame) {
  Journal j;
  Fixture f;
  f.seq->journal = &j;
  f.world.Step();  // let Start run
  // Drops the lines of the first frame, so that the journal holds just the frame in which the two
  // coroutines resume.
  j.lines.clear();
  // The end-of-frame wait is started first yet must resume last: the point in the frame decides,
  // not the order of starting.
  f.seq->StartCoroutine(f.seq->EndOfFrame());
  f.seq->StartCoroutine(f.seq->AfterPhysics());
  f.world.Step();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"co.FixedUpdate", "co.AfterPhysics", "co.Update", "co.LateUpdate",
                                               "co.EndOfFrame"}));
}

TEST(Coroutines, ConditionAndOperationWaits) {
  Fixture f;
  struct ManualOp : AsyncOperation {
    void Finish() { MarkDone(); }
  };
  auto op = std::make_shared<ManualOp>();
  f.seq->operation = op;
  f.seq->StartCoroutine(f.seq->UntilFlag());
  f.seq->StartCoroutine(f.seq->AwaitOperation());
  f.world.Step(10);
  EXPECT_TRUE(f.seq->resumedAt.empty());
  f.seq->flag = true;
  op->Finish();
  f.world.Step();
  // Both waits end in the next frame, number 11. The two equal entries do not tell which coroutine
  // came first, so their order is left open.
  EXPECT_EQ(f.seq->resumedAt, (std::vector<long long>{11, 11}));
}

TEST(Coroutines, AwaitingAnotherCoroutine) {
  Fixture f;
  f.seq->StartCoroutine(f.seq->Parent());
  f.world.Step(10);
  // The child ends at frame 6 (0.1 s), the parent after it.
  EXPECT_EQ(f.seq->resumedAt, (std::vector<long long>{6, -7}));
}

TEST(Coroutines, EndWithTheirOwnersObject) {
  struct Case {
    const char* name;
    std::function<void(Fixture&)> end;
  };
  const Case cases[] = {
      {"deactivated", [](Fixture& f) { f.seq->gameObject()->SetActive(false); }},
      {"destroyed", [](Fixture& f) { Destroy(f.seq->gameObject()); }},
      {"stopped all", [](Fixture& f) { f.seq->StopAllCoroutines(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    CoroutineHandle h = f.seq->StartCoroutine(f.seq->Forever());
    f.world.Step(3);
    // In the destroyed case f.seq is left pointing at a component that is gone after the step. The
    // Ref turns false instead, so the size check below is skipped there.
    Ref<Sequencer> seq = f.seq;
    c.end(f);
    f.world.Step(3);
    EXPECT_FALSE(h.isRunning());
    if (seq) {
      EXPECT_EQ(seq->resumedAt.size(), 3u);
    }
  }
}

TEST(Coroutines, DisablingTheComponentKeepsThemRunning) {
  Fixture f;
  CoroutineHandle h = f.seq->StartCoroutine(f.seq->Forever());
  // Disabling the component, unlike deactivating its object, leaves its coroutines alone: three
  // steps still give three entries, and only StopCoroutine ends them.
  f.seq->SetEnabled(false);
  f.world.Step(3);
  EXPECT_TRUE(h.isRunning());
  EXPECT_EQ(f.seq->resumedAt.size(), 3u);
  f.seq->StopCoroutine(h);
  f.world.Step();
  EXPECT_FALSE(h.isRunning());
  EXPECT_EQ(f.seq->resumedAt.size(), 3u);
}

TEST(Coroutines, RefusedOnAnInactiveObjectAndSurviveExceptions) {
  Fixture f;
  f.seq->gameObject()->SetActive(false);
  EXPECT_FALSE(f.seq->StartCoroutine(f.seq->Forever()));
  EXPECT_TRUE(f.world.HasLog("inactive", LogLevel::Error));
  f.seq->gameObject()->SetActive(true);
  CoroutineHandle h = f.seq->StartCoroutine(f.seq->Throws());
  // Frame 1 ends the wait and the throw follows. The exception must not leave Step: it ends that
  // coroutine and shows up as a logged error, and the second step still runs.
  f.world.Step(2);
  EXPECT_FALSE(h.isRunning());
  EXPECT_TRUE(f.world.HasLog("boom", LogLevel::Error));
}

}  // namespace

namespace {

// A configuration loader as the framework writes one: wait for the request, then read it.
class Fetcher : public Component {
 public:
  std::string got;
  // Zero means not finished. It is set after got, so a non-zero value tells the test that the text
  // is there to read.
  long long doneAt = 0;
  // The address is taken by value so that it is stored with the coroutine; a reference to the
  // temporary made from the literal would dangle once the starting statement ends.
  Coroutine Fetch(std::string url) {
    auto request = WebRequest::Get(url);
    co_await request;
    got = request->isError() ? "error: " + request->error() : request->text();
    doneAt = Time::frameCount();
  }
};

TEST(Coroutines, AwaitAWebRequestAndReadItOnTheMainThread) {
  TestWorld world;
  world.web()->Respond("http://ops.test/config.json", ScriptedResponse{200, "{\"a\":1}", ""});
  world.web()->Respond("http://ops.test/missing", ScriptedResponse{404, "no", ""});
  auto* f1 = GameObject::Create("A")->AddComponent<Fetcher>();
  auto* f2 = GameObject::Create("B")->AddComponent<Fetcher>();
  f1->StartCoroutine(f1->Fetch("http://ops.test/config.json"));
  f2->StartCoroutine(f2->Fetch("http://ops.test/missing"));
  ASSERT_TRUE(world.StepUntil([&] { return f1->doneAt && f2->doneAt; }, 300));
  EXPECT_EQ(f1->got, "{\"a\":1}");
  // The 404 counts as an error of the request, so its body "no" is not what ends up in got.
  EXPECT_EQ(f2->got, "error: HTTP 404");
  EXPECT_GE(f1->doneAt, 1);
}

}  // namespace
