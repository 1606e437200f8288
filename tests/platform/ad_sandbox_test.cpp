// What every sandbox ad network shares: fill, failure modes, latency in real time, the answering
// thread, seeded repeats and the scripted mode. An ADMOB interstitial serves as the probe.

#include "platform/ad_sandbox.h"

#include <gtest/gtest.h>

#include "ad_fixture.h"
#include "platform/admob_sdk.h"
#include "platform/app_lovin_sdk.h"
#include "platform/engine_ads_sdk.h"

namespace {

using ad_testing::AdTest;
using ad_testing::EventLog;
using ad_testing::Quick;
using platform::AdmobSdk;
using platform::AdNetwork;

// The tests load ads through the SDKs, step frames until the answer lands in an EventLog, and then
// check its text, its delay, its thread or the recorded calls. A test that runs several cases
// restarts the engine for each, writes that case's settings next and touches an SDK only after
// that, so no case inherits the settings or ads of the one before. The log is the meeting point:
// handlers may write to it from a network's worker while the test waits on its size.
class AdSandboxTest : public AdTest {
 public:
  // Step() is protected in the fixture, and LoadOneByOne() below is a free function, so it needs
  // this public way in.
  void StepOnce() { Step(); }

 protected:
  // A fresh interstitial whose answers go to `log` as "loaded" or "failed: <error>".
  std::shared_ptr<AdmobSdk::InterstitialAd> Interstitial(EventLog& log) {
    // The handlers hold the log by reference, so it must outlive each answer still to come; the
    // tests declare the log before the ad.
    auto ad = AdmobSdk::Get().CreateInterstitial("unit-1");
    ad->OnAdLoaded.Subscribe([&log] { log.Add("loaded"); });
    ad->OnAdFailedToLoad.Subscribe([&log](const std::string& error) { log.Add("failed: " + error); });
    return ad;
  }
};

TEST_F(AdSandboxTest, FillAndFailureModesDecideTheAnswer) {
  struct Case {
    std::string settings;
    std::string answer;
  };
  // Quick() already writes "fill": 1 and puts these members after it, so the second row names fill
  // twice and expects the later 0 to count. The last two rows show that a failure mode wins over a
  // full fill.
  const Case cases[] = {
      {R"("fill": 1)", "loaded"},
      {R"("fill": 0)", "failed: No fill"},
      {R"("fill": 1, "failure": "no-fill")", "failed: No fill"},
      {R"("fill": 1, "failure": "error", "error": "Internal error 3")", "failed: Internal error 3"},
  };
  for (const Case& c : cases) {
    world.RestartEngine();
    Settings(Quick("ADMOB", c.settings));
    EventLog log;
    auto ad = Interstitial(log);
    ad->LoadAd();
    // The latency is 0 here, so the limit of 2 seconds, or 120 frames, only ends a run that gets
    // no answer.
    ASSERT_TRUE(StepUntil(log, 1, 2.0)) << c.settings;
    EXPECT_EQ(log.events(), std::vector<std::string>{c.answer}) << c.settings;
    EXPECT_EQ(ad->IsLoaded(), c.answer == "loaded") << c.settings;
  }
}

TEST_F(AdSandboxTest, ASilentNetworkNeverAnswers) {
  Settings(Quick("ADMOB", R"("failure": "silent")"));
  EventLog log;
  auto ad = Interstitial(log);
  ad->LoadAd();
  world.StepSeconds(120.0);
  // The fixture's Step() waits for the workers after each frame. The frames above were stepped on
  // the world directly, so the wait is made here before the log is read.
  sandbox().WaitForWorkers();
  EXPECT_EQ(log.size(), 0u);
  EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(AdSandboxTest, AnswersComeAfterTheLatencyInRealTime) {
  struct Case {
    double minMs, maxMs;
  };
  const Case cases[] = {{500, 500}, {0, 0}, {200, 900}, {1500, 3000}};
  for (const Case& c : cases) {
    world.RestartEngine();
    Settings(Quick("ADMOB", "\"latency_ms\": [" + std::to_string(c.minMs) + ", " + std::to_string(c.maxMs) + "]"));
    EventLog log;
    auto ad = Interstitial(log);
    // A paused game (a crashed rider waiting for a video) does not stop the network.
    engine::Time::SetTimeScale(0.0f);
    // Taken before LoadAd(), so the measured wait covers the whole request. It uses the real-time
    // clock because the time scale is 0.
    const double asked = engine::Time::realtimeSinceStartup();
    ad->LoadAd();
    // The limit of 5 seconds lies beyond the longest latency in the table, 3000 ms.
    ASSERT_TRUE(StepUntil(log, 1, 5.0)) << c.minMs;
    const double waited = (engine::Time::realtimeSinceStartup() - asked) * 1000.0;
    const double frameMs = 1000.0 / 60.0;
    // An answer is noticed only at the end of a frame, so one frame of 16.7 ms is allowed on top
    // of the maximum. For {500, 500} the accepted wait runs from 500 to about 516.7 ms; the extra
    // 0.001 ms absorbs rounding.
    EXPECT_GE(waited, c.minMs - 1e-3) << c.minMs << ".." << c.maxMs;
    EXPECT_LE(waited, c.maxMs + frameMs + 1e-3) << c.minMs << ".." << c.maxMs;
  }
}

TEST_F(AdSandboxTest, AnswersComeOnTheThreadTheSettingsName) {
  for (const std::string thread : {"main", "worker"}) {
    world.RestartEngine();
    Settings(Quick("ADMOB", "", thread) + ", " + Quick("ENGINEADS", "", thread));
    // The test body steps the frames itself, so its own thread is the main thread to compare with.
    const std::thread::id main = std::this_thread::get_id();
    EventLog log;
    auto ad = Interstitial(log);
    ad->LoadAd();
    ASSERT_TRUE(StepUntil(log, 1)) << thread;
    // A show's finish handler comes the same way.
    platform::EngineAdsSdk::Get().Initialize("game", true);
    // With zero latency, two frames are enough for the placement to fill; without them the content
    // would not be showable yet.
    Step(2);
    auto content = platform::EngineAdsSdk::Get().GetPlacementContent("video");
    ASSERT_TRUE(content && content->showable()) << thread;
    content->Show([&log](platform::EngineAdsSdk::ShowResult) { log.Add("finished"); });
    ASSERT_TRUE(StepUntil(log, 2)) << thread;
    for (const std::thread::id& id : log.threads()) {
      if (thread == "main") {
        EXPECT_EQ(id, main);
      } else {
        EXPECT_NE(id, main);
      }
    }
    if (thread == "worker") {
      // Index 0 is the interstitial's load answer and index 1 the finish handler, so each network
      // is held to its own worker, not just to some thread other than the main one.
      EXPECT_EQ(log.threads()[0], sandbox().workerOf(AdNetwork::Admob));
      EXPECT_EQ(log.threads()[1], sandbox().workerOf(AdNetwork::EngineAds));
    }
  }
}

// Each load's answer and the frame it came in.
std::vector<std::string> LoadOneByOne(AdSandboxTest& test, EventLog& log, int loads) {
  std::vector<std::string> out;
  for (int i = 0; i < loads; ++i) {
    auto ad = AdmobSdk::Get().CreateInterstitial("unit");
    // The log keeps growing over the loads, so the answer to this load is recognised by the size
    // going past this mark.
    const size_t before = log.size();
    ad->OnAdLoaded.Subscribe([&log] { log.Add("loaded"); });
    ad->OnAdFailedToLoad.Subscribe([&log](const std::string&) { log.Add("failed"); });
    ad->LoadAd();
    int frames = 0;
    // The limit of 600 frames is 10 seconds, five times the longest latency ASeedRepeatsTheRun
    // sets, and keeps a missing answer from looping forever.
    while (log.size() == before && frames < 600) {
      test.StepOnce();
      ++frames;
    }
    out.push_back(log.events().back() + " after " + std::to_string(frames));
  }
  return out;
}

TEST_F(AdSandboxTest, ASeedRepeatsTheRun) {
  // Both the fill and the latency are left to chance, so an entry can differ in its answer and in
  // its frame count, which reaches about 120 for 2000 ms.
  const std::string settings = R"("ADMOB": {"fill": 0.5, "latency_ms": [0, 2000], "thread": "worker"})";
  const auto runWithSeed = [&](std::uint32_t seed) {
    // The seed is set before the restart, so the new engine's draws start from it at the first
    // load.
    platform::AdSandbox::SetSeed(seed);
    world.RestartEngine();
    Settings(settings);
    EventLog log;
    return LoadOneByOne(*this, log, 12);
  };
  const std::vector<std::string> first = runWithSeed(42);
  EXPECT_EQ(runWithSeed(42), first);
  // Twelve loads, each with two random parts, make it very unlikely that two seeds give equal
  // lists.
  EXPECT_NE(runWithSeed(43), first);
}

TEST_F(AdSandboxTest, TheScriptRecordsCallsAndForcesAnswers) {
  // The fixture's destructor uninstalls the script, so it does not reach the next test.
  auto script = std::make_shared<platform::AdScript>();
  platform::AdSandbox::InstallScript(script);
  world.RestartEngine();
  Settings(Quick("ADMOB", R"("latency_ms": [5000, 5000])") + ", " + Quick("APPLOVIN"));
  script->ForceLoad(AdNetwork::Admob, platform::AdKind::Interstitial,
                    {platform::AdLoadAnswer::Result::Error, "Forced error"});
  script->ForceShow(AdNetwork::Admob, platform::AdKind::Interstitial, platform::AdViewEnd::Completed);
  EventLog log;
  auto ad = Interstitial(log);
  ad->OnAdClosed.Subscribe([&log] { log.Add("closed"); });
  ad->LoadAd();
  // Forced answers skip the latency: the next frame has them.
  Step();
  EXPECT_EQ(log.events(), std::vector<std::string>{"failed: Forced error"});
  // The next load is the settings' again, after its 5 s.
  ad->LoadAd();
  // 60 frames are one second, well short of the 5 s latency, so the log must still hold just the
  // forced failure.
  Step(60);
  EXPECT_EQ(log.size(), 1u);
  // Up to 5 more seconds on top of the one already stepped, so the latency is sure to run out
  // within the limit.
  ASSERT_TRUE(StepUntil(log, 2, 5.0));
  ad->Show();
  Step();
  EXPECT_EQ(sandbox().screen(), nullptr) << "a forced show ends without a screen";
  EXPECT_EQ(log.events(), (std::vector<std::string>{"failed: Forced error", "loaded", "closed"}));
  platform::AppLovinSdk::Get().SetSdkKey("secret-key");
  // Both loads are recorded, the forced one as well as the one answered from the settings.
  EXPECT_EQ(script->CallsTo(AdNetwork::Admob),
            (std::vector<std::string>{"CreateInterstitial unit-1", "LoadInterstitial unit-1", "LoadInterstitial unit-1",
                                      "ShowInterstitial unit-1"}));
  // A key is never written down.
  EXPECT_EQ(script->CallsTo(AdNetwork::AppLovin), std::vector<std::string>{"SetSdkKey"});
}

TEST_F(AdSandboxTest, ACallFromAnEventThreadIsCaught) {
  Settings(Quick("ADMOB", "", "worker"));
  EventLog log;
  auto ad = Interstitial(log);
  // What an adapter must not do: call the SDK from the event's own thread.
  ad->OnAdLoaded.Subscribe([ad = ad.get()] { ad->Show(); });
  ad->LoadAd();
  // Interstitial() has already subscribed a handler that logs "loaded", and the second handler
  // logs nothing, so one event is what to wait for. Step() waits for the worker, so the error line
  // is written before it is looked up.
  ASSERT_TRUE(StepUntil(log, 1));
  EXPECT_TRUE(world.HasLog("ShowInterstitial unit-1 was called off the main thread", engine::LogLevel::Error));
}

}  // namespace
