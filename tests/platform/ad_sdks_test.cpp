// Each sandbox SDK's events for a load and a show, for every way a viewer ends the ad, on the
// main thread and on the network's worker; the FACEBOOK released object; the APPLOVIN strings
// reaching "PluginManager" as messages.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "ad_fixture.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "platform/ad_screen.h"
#include "platform/admob_sdk.h"
#include "platform/app_lovin_sdk.h"
#include "platform/engine_ads_sdk.h"
#include "platform/facebook_ads_sdk.h"
#include "platform/iron_source_sdk.h"
#include "platform/vungle_sdk.h"

namespace {

using ad_testing::AdTest;
using ad_testing::EventLog;
using ad_testing::Quick;
using namespace platform;
using Events = std::vector<std::string>;

// What the APPLOVIN adapter's object would get.
class AppLovinListener : public engine::Component {
 public:
  // Set by the caller after AddComponent() returns, and needed before the first message arrives.
  EventLog* log = nullptr;
  std::vector<std::thread::id> threads;
  void Awake() override {
    // The handler captures the component rather than the log, so it looks up `log` when a message
    // comes and works even if it was still null at registration.
    RegisterMessage(AppLovinSdk::kEventMethod, [this](const std::string& event) { log->Add(event); });
  }
};

// Spells a flag the way the expected event lists write it.
std::string Word(bool b) { return b ? "true" : "false"; }

// Has one method per network, all with the same signature, so that Play() can pick one from a
// table. Each subscribes its handlers first, starts the SDK where it needs starting, waits for the
// ad to be ready, shows it and returns while the ad is still on screen. Play() then waits for the
// end and checks the threads. Differences between the networks, such as which events exist and
// what triggers a load, stay inside these methods.
class AdSdks : public AdTest {
 protected:
  // Loads one ad of `kind`, shows it once loaded and returns when `done` events came.
  using Scenario = std::function<void(AdSdks&, EventLog&, AdKind)>;

  // Members rather than locals, because a scenario returns while its ad is still on screen: these
  // objects have to live until the closing events have come.
  std::shared_ptr<AdmobSdk::InterstitialAd> admobInterstitial;
  std::shared_ptr<FacebookAdsSdk::Ad> facebookAd;
  std::unique_ptr<EngineAdsSdk::PlacementContent> content;

  // An interstitial is a new object for each use, created with its unit. The rewarded video is one
  // object owned by the SDK, and its unit is passed to LoadAd() instead.
  void Admob(EventLog& log, AdKind kind) {
    if (kind == AdKind::Interstitial) {
      admobInterstitial = AdmobSdk::Get().CreateInterstitial("unit-i");
      admobInterstitial->OnAdLoaded.Subscribe([&log] { log.Add("loaded"); });
      admobInterstitial->OnAdClosed.Subscribe([&log] { log.Add("closed"); });
      admobInterstitial->LoadAd();
      // A failed assertion returns from the scenario only. Play() carries on and then reports that
      // no ad is on screen.
      ASSERT_TRUE(StepUntil(log, 1));
      admobInterstitial->Show();
      return;
    }
    // The handlers put on this shared object refer to the log of a single Play() call. The engine
    // restart at the start of each Play() matters for that reason: handlers left over from an
    // earlier row would write to a log that no longer exists.
    AdmobSdk::RewardedVideoAd& video = AdmobSdk::Get().rewardBasedVideo();
    video.OnAdLoaded.Subscribe([&log] { log.Add("loaded"); });
    video.OnAdRewarded.Subscribe([&log] { log.Add("rewarded"); });
    video.OnAdClosed.Subscribe([&log] { log.Add("closed"); });
    video.LoadAd("unit-r");
    ASSERT_TRUE(StepUntil(log, 1));
    video.Show();
  }

  // This network reports through the handler given to Show() and through readiness queries, so the
  // log gets one entry for the whole run: how the show ended.
  void EngineAds(EventLog& log, AdKind kind) {
    EngineAdsSdk& sdk = EngineAdsSdk::Get();
    sdk.Initialize("game-1", false);
    const char* placement =
        kind == AdKind::Interstitial ? EngineAdsSdk::kVideoPlacement : EngineAdsSdk::kRewardedVideoPlacement;
    // Readiness is a test, not an event.
    ASSERT_TRUE(world.StepUntil([&] { return sdk.IsReady(placement); }));
    // Fetched after the placement is ready and kept in the fixture, since the show outlasts this
    // method.
    content = sdk.GetPlacementContent(placement);
    ASSERT_TRUE(content && content->showable());
    // The three results become the words used in the rows; a result that is neither Finished nor
    // Skipped is logged as "failed".
    content->Show([&log](EngineAdsSdk::ShowResult r) {
      log.Add(r == EngineAdsSdk::ShowResult::Finished  ? "finished"
              : r == EngineAdsSdk::ShowResult::Skipped ? "skipped"
                                                       : "failed");
    });
  }

  // Init() also fetches the ads: there is no separate load call, and each placement announces
  // itself through OnAdPlayable. Both placements are registered whatever the kind under test, so
  // each VUNGLE row starts with the same three events.
  void Vungle(EventLog& log, AdKind kind) {
    VungleSdk& sdk = VungleSdk::Get();
    sdk.OnInitialized.Subscribe([&log] { log.Add("initialised"); });
    sdk.OnAdPlayable.Subscribe([&log](const std::string& p, bool ok) { log.Add("playable " + p + " " + Word(ok)); });
    sdk.OnAdFinished.Subscribe(
        [&log](const std::string& p, bool done) { log.Add("finished " + p + " " + Word(done)); });
    sdk.Init("app-1", {{"rew", AdKind::Rewarded}, {"int", AdKind::Interstitial}});
    // Three events: "initialised" and one "playable" for each of the two placements. Playing
    // sooner could hit a placement that is not filled yet.
    ASSERT_TRUE(StepUntil(log, 3));
    sdk.PlayAd(kind == AdKind::Interstitial ? "int" : "rew");
  }

  // The two kinds load differently here. Init() brings in a rewarded video by itself, announced by
  // "available true", while an interstitial has to be asked for with LoadInterstitial() and
  // answers with "ready".
  void IronSource(EventLog& log, AdKind kind) {
    IronSourceSdk& sdk = IronSourceSdk::Get();
    sdk.RewardedVideoAvailabilityChangedEvent.Subscribe([&log](bool on) { log.Add("available " + Word(on)); });
    sdk.RewardedVideoAdOpenedEvent.Subscribe([&log] { log.Add("opened"); });
    sdk.RewardedVideoAdStartedEvent.Subscribe([&log] { log.Add("started"); });
    sdk.RewardedVideoAdEndedEvent.Subscribe([&log] { log.Add("ended"); });
    sdk.RewardedVideoAdRewardedEvent.Subscribe([&log](const std::string& p) { log.Add("rewarded " + p); });
    sdk.RewardedVideoAdClosedEvent.Subscribe([&log] { log.Add("closed"); });
    sdk.InterstitialAdReadyEvent.Subscribe([&log] { log.Add("ready"); });
    sdk.InterstitialAdOpenedEvent.Subscribe([&log] { log.Add("opened"); });
    sdk.InterstitialAdShowSucceededEvent.Subscribe([&log] { log.Add("show succeeded"); });
    sdk.InterstitialAdClosedEvent.Subscribe([&log] { log.Add("closed"); });
    sdk.Init("key-1", {IronSourceSdk::kRewardedVideoUnit, IronSourceSdk::kInterstitialUnit});
    // The first event is the rewarded video's "available true", which comes for both kinds because
    // both units are initialised.
    ASSERT_TRUE(StepUntil(log, 1));
    if (kind == AdKind::Interstitial) {
      sdk.LoadInterstitial();
      // Waits for the second event, since the availability event is already in the log; a count of
      // 1 would return at once, before the interstitial is ready.
      ASSERT_TRUE(StepUntil(log, 2));
      sdk.ShowInterstitial();
    } else {
      sdk.ShowRewardedVideo();
    }
  }

  // Events that belong to one kind are subscribed on the specific type, before the ad is stored as
  // the common Ad; the shared events, the load and the show then go through that base.
  void Facebook(EventLog& log, AdKind kind) {
    FacebookAdsSdk& sdk = FacebookAdsSdk::Get();
    if (kind == AdKind::Interstitial) {
      auto ad = sdk.CreateInterstitial("fb-i");
      ad->ActivityDestroyed.Subscribe([&log] { log.Add("activity destroyed"); });
      facebookAd = ad;
    } else {
      auto ad = sdk.CreateRewardedVideo("fb-r");
      ad->DidSucceed.Subscribe([&log] { log.Add("validated"); });
      ad->DidFail.Subscribe([&log] { log.Add("not validated"); });
      facebookAd = ad;
    }
    // The ad is tied to a game object before it is loaded, in the order the other FACEBOOK tests
    // keep as well.
    facebookAd->Register(engine::GameObject::Create("PluginManager"));
    facebookAd->DidLoad.Subscribe([&log] { log.Add("loaded"); });
    facebookAd->WillLogImpression.Subscribe([&log] { log.Add("impression"); });
    facebookAd->DidClose.Subscribe([&log] { log.Add("closed"); });
    facebookAd->LoadAd();
    ASSERT_TRUE(StepUntil(log, 1));
    // Show() tells by its result whether the ad could be shown, so a refusal is caught here and
    // not as a missing event later.
    ASSERT_TRUE(facebookAd->Show());
  }

  // This network has no typed events: it sends strings as messages to a game object found by name.
  // So the object with its listening component is created first, and its name is given to the SDK
  // before a load is requested; an answer sent earlier would have nowhere to go.
  void AppLovin(EventLog& log, AdKind kind) {
    engine::GameObject::Create("PluginManager")->AddComponent<AppLovinListener>()->log = &log;
    AppLovinSdk& sdk = AppLovinSdk::Get();
    sdk.SetSdkKey("key");
    sdk.InitializeSdk();
    sdk.SetTestAdsEnabled("false");
    sdk.SetEventListener("PluginManager");
    if (kind == AdKind::Interstitial) {
      // Each kind has its own load and show calls, and either load adds exactly one message, which
      // is the event waited for.
      sdk.PreloadInterstitial();
      ASSERT_TRUE(StepUntil(log, 1));
      sdk.ShowInterstitial();
    } else {
      sdk.LoadRewardedInterstitial();
      ASSERT_TRUE(StepUntil(log, 1));
      sdk.ShowRewardedInterstitial();
    }
  }

  // Runs one network's scenario in a fresh engine and returns every event, including those that
  // follow the show (a network fetching its next ad).
  Events Play(AdNetwork network, AdKind kind, const std::string& settings, const std::string& thread) {
    // The order counts: a fresh engine, then this row's settings, and only then the scenario with
    // its first SDK call.
    world.RestartEngine();
    Settings(Quick(std::string(AdNetworkName(network)), settings, thread));
    EventLog log;
    // Maps each network to its scenario method. The lookup uses at(), so a network without an
    // entry throws instead of calling a null pointer.
    const std::map<AdNetwork, void (AdSdks::*)(EventLog&, AdKind)> scenarios = {
        {AdNetwork::Admob, &AdSdks::Admob},       {AdNetwork::EngineAds, &AdSdks::EngineAds},
        {AdNetwork::Vungle, &AdSdks::Vungle},     {AdNetwork::IronSource, &AdSdks::IronSource},
        {AdNetwork::Facebook, &AdSdks::Facebook}, {AdNetwork::AppLovin, &AdSdks::AppLovin}};
    (this->*scenarios.at(network))(log, kind);
    // Checked with no frame in between: a successful show puts the ad on screen within the call
    // itself.
    EXPECT_NE(sandbox().screen(), nullptr) << "the ad is on screen";
    // Up to 20 seconds, against 2 s for the longest ad that Quick() sets. The viewer from the
    // settings ends the ad; no button is pressed here.
    world.StepUntil([&] { return sandbox().screen() == nullptr; }, 1200);
    // Events that follow the close, such as "playable rew true" or "available true" for the next
    // ad, arrive in these frames and belong to the expected lists.
    Step(10);
    const std::thread::id main = std::this_thread::get_id();
    // Every event of the run is checked, those of the load as well as those of the show.
    for (const std::thread::id& id : log.threads()) {
      // APPLOVIN's messages always reach the main thread.
      if (thread == "main" || network == AdNetwork::AppLovin) {
        EXPECT_EQ(id, main) << AdNetworkName(network);
      } else {
        EXPECT_NE(id, main) << AdNetworkName(network);
      }
    }
    return log.events();
  }
};

// One run of Play() and the complete, ordered list of events it must return.
struct Row {
  AdNetwork network;
  AdKind kind;
  std::string settings;
  Events events;
};

// Runs the table once with answers on the main thread and once on the network's worker. The
// settings words of each row decide how the simulated viewer ends the ad.
TEST_F(AdSdks, EachNetworksEventsForAShow) {
  const std::string complete = R"("rewarded_outcome": "complete")";
  const std::string skip = R"("rewarded_outcome": "skip")";
  const std::string early = R"("rewarded_outcome": "close-early")";
  const std::string watch = R"("viewer": "watch")";
  const std::string skipAd = R"("viewer": "skip")";
  // Take VUNGLE's rewarded video closed early: start-up gives "initialised" and two "playable"
  // events, the close gives "finished rew false", and the network then refills the used placement
  // with "playable rew true". IRONSOURCE withdraws availability before "opened" and restores it
  // after "closed"; "ended" and the reward appear only in the completed row. ADMOB's rewarded rows
  // for skip and early close are equal, since it tells of an unfinished view only by leaving out
  // "rewarded". ENGINEADS likewise reports both as "skipped".
  const Row rows[] = {
      {AdNetwork::Admob, AdKind::Rewarded, complete, {"loaded", "rewarded", "closed"}},
      {AdNetwork::Admob, AdKind::Rewarded, skip, {"loaded", "closed"}},
      {AdNetwork::Admob, AdKind::Rewarded, early, {"loaded", "closed"}},
      {AdNetwork::Admob, AdKind::Interstitial, watch, {"loaded", "closed"}},
      {AdNetwork::Admob, AdKind::Interstitial, skipAd, {"loaded", "closed"}},
      {AdNetwork::EngineAds, AdKind::Rewarded, complete, {"finished"}},
      {AdNetwork::EngineAds, AdKind::Rewarded, skip, {"skipped"}},
      {AdNetwork::EngineAds, AdKind::Rewarded, early, {"skipped"}},
      {AdNetwork::EngineAds, AdKind::Interstitial, watch, {"finished"}},
      {AdNetwork::EngineAds, AdKind::Interstitial, skipAd, {"skipped"}},
      {AdNetwork::Vungle,
       AdKind::Rewarded,
       complete,
       {"initialised", "playable int true", "playable rew true", "finished rew true", "playable rew true"}},
      {AdNetwork::Vungle,
       AdKind::Rewarded,
       early,
       {"initialised", "playable int true", "playable rew true", "finished rew false", "playable rew true"}},
      {AdNetwork::Vungle,
       AdKind::Interstitial,
       skipAd,
       {"initialised", "playable int true", "playable rew true", "finished int false", "playable int true"}},
      {AdNetwork::IronSource,
       AdKind::Rewarded,
       complete,
       {"available true", "available false", "opened", "started", "ended", "rewarded DefaultRewardedVideo", "closed",
        "available true"}},
      {AdNetwork::IronSource,
       AdKind::Rewarded,
       skip,
       {"available true", "available false", "opened", "started", "closed", "available true"}},
      {AdNetwork::IronSource,
       AdKind::Rewarded,
       early,
       {"available true", "available false", "opened", "started", "closed", "available true"}},
      {AdNetwork::IronSource,
       AdKind::Interstitial,
       watch,
       {"available true", "ready", "opened", "show succeeded", "closed"}},
      {AdNetwork::Facebook, AdKind::Rewarded, complete, {"loaded", "impression", "validated", "closed"}},
      {AdNetwork::Facebook, AdKind::Rewarded, early, {"loaded", "impression", "not validated", "closed"}},
      {AdNetwork::Facebook, AdKind::Interstitial, watch, {"loaded", "impression", "closed", "activity destroyed"}},
      {AdNetwork::AppLovin, AdKind::Rewarded, complete, {"LOADEDREWARDED", "REWARDAPPROVED", "HIDDENREWARDED"}},
      {AdNetwork::AppLovin, AdKind::Rewarded, early, {"LOADEDREWARDED", "HIDDENREWARDED"}},
      {AdNetwork::AppLovin, AdKind::Interstitial, watch, {"LOADEDINTER", "HIDDENINTER"}},
  };
  // The same lists are expected on both threads, so moving the answers to a worker must not change
  // their order.
  for (const std::string thread : {"main", "worker"}) {
    for (const Row& row : rows) {
      EXPECT_EQ(Play(row.network, row.kind, row.settings, thread), row.events)
          << AdNetworkName(row.network) << " " << AdKindName(row.kind) << " " << row.settings << " on " << thread;
    }
  }
}

// Both kinds share the one string LOADFAILED, so a listener cannot tell from the message which
// load failed.
TEST_F(AdSdks, AppLovinSaysLoadFailedForEitherKind) {
  for (const AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
    world.RestartEngine();
    // Fill 0 makes the request fail, and the worker setting makes the failure start off the main
    // thread before it reaches the listener as a message.
    Settings(Quick("APPLOVIN", R"("fill": 0)", "worker"));
    EventLog log;
    engine::GameObject::Create("PluginManager")->AddComponent<AppLovinListener>()->log = &log;
    AppLovinSdk& sdk = AppLovinSdk::Get();
    sdk.SetSdkKey("key");
    sdk.InitializeSdk();
    // Has to come before the load, because the failure is delivered to the object named here.
    sdk.SetEventListener("PluginManager");
    kind == AdKind::Interstitial ? sdk.PreloadInterstitial() : sdk.LoadRewardedInterstitial();
    ASSERT_TRUE(StepUntil(log, 1));
    // Compares the whole list, so a second message for the same failure would be noticed too.
    EXPECT_EQ(log.events(), Events{"LOADFAILED"});
    EXPECT_FALSE(sdk.HasPreloadedInterstitial() || sdk.IsRewardedInterstitialReady());
  }
}

TEST_F(AdSdks, AReleasedFacebookObjectFailsEveryLaterLoad) {
  Settings(Quick("FACEBOOK"));
  EventLog log;
  auto ad = FacebookAdsSdk::Get().CreateInterstitial("fb-i");
  ad->Register(engine::GameObject::Create("PluginManager"));
  ad->DidLoad.Subscribe([&log] { log.Add("loaded"); });
  ad->DidFailWithError.Subscribe([&log](const std::string& e) { log.Add("failed: " + e); });
  // The handler is stored inside the ad, so it captures a plain pointer: a shared one would make
  // the ad keep itself alive. The test's own `ad` outlives the call.
  ad->DidClose.Subscribe([&log, released = ad.get()] {
    log.Add("closed");
    released->Dispose();  // what the adapter does on close (this network answers on the main thread here)
  });
  ad->LoadAd();
  ASSERT_TRUE(StepUntil(log, 1));
  ASSERT_TRUE(ad->Show());
  // The second event is the close, which comes by itself when the one-second interstitial has run
  // out or been skipped.
  ASSERT_TRUE(StepUntil(log, 2));
  // Dispose() releases the ad inside the close handler but does not destroy the object, which `ad`
  // still owns; that is why the calls below can be made at all.
  EXPECT_TRUE(ad->released());
  // A load on a released ad is not silent: it answers with an error event, so a caller waiting for
  // a result still gets one.
  ad->LoadAd();
  ASSERT_TRUE(StepUntil(log, 3));
  EXPECT_EQ(log.events(), (Events{"loaded", "closed", "failed: The ad object was released"}));
  EXPECT_FALSE(ad->IsValid());
  // Show() refuses through its result, and no screen may appear.
  EXPECT_FALSE(ad->Show());
  EXPECT_EQ(sandbox().screen(), nullptr);
}

TEST_F(AdSdks, AShowWithoutAnAdOrOverAnotherAdFails) {
  // IRONSOURCE fills and so can hold the screen, while ENGINEADS has nothing to show.
  Settings(Quick("IRONSOURCE") + ", " + Quick("ENGINEADS", R"("fill": 0)"));
  EventLog log;
  IronSourceSdk& iron = IronSourceSdk::Get();
  iron.RewardedVideoAdShowFailedEvent.Subscribe([&log](const std::string&) { log.Add("iron show failed"); });
  iron.RewardedVideoAvailabilityChangedEvent.Subscribe([&log](bool) { log.Add("available"); });
  iron.Init("key", {IronSourceSdk::kRewardedVideoUnit});
  EngineAdsSdk::Get().Initialize("game", false);
  // Waits for the rewarded video's availability; without it the first IRONSOURCE show would have
  // no ad.
  ASSERT_TRUE(StepUntil(log, 1));
  // ENGINEADS never fills, so its placement is never ready and its show fails.
  auto engineAds = EngineAdsSdk::Get().GetPlacementContent(EngineAdsSdk::kRewardedVideoPlacement);
  ASSERT_TRUE(engineAds);
  // A known placement without an ad still gives an object, one that is not showable, whereas the
  // unknown name "bonus" below gives null. Callers have to check both.
  EXPECT_FALSE(engineAds->showable());
  engineAds->Show([&log](EngineAdsSdk::ShowResult r) {
    log.Add(r == EngineAdsSdk::ShowResult::Failed ? "engineads failed" : "engineads shown");
  });
  EXPECT_EQ(EngineAdsSdk::Get().GetPlacementContent("bonus"), nullptr);
  // This show succeeds and occupies the screen, which is what makes the following ones fail.
  iron.ShowRewardedVideo();
  ASSERT_NE(sandbox().screen(), nullptr);
  // A second show while the first is on screen.
  AdmobSdk::Get().rewardBasedVideo().Show();
  iron.ShowRewardedVideo();
  // Two frames deliver the failure events, yet are far too short for the 2 s video to end, so the
  // first ad is still up for the checks below.
  Step(2);
  const Events events = log.events();
  // Counted rather than compared as a list, because availability events share the log and their
  // place in it does not matter here.
  EXPECT_EQ(std::count(events.begin(), events.end(), "engineads failed"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "iron show failed"), 1);
  // The first ad must still hold the screen: neither ADMOB's show nor the second IRONSOURCE show
  // may replace it.
  EXPECT_EQ(sandbox().screen()->network(), AdNetwork::IronSource);
}

// Checks that pausing delays events without dropping them or changing their order.
TEST_F(AdSdks, APausedNetworkHoldsItsEventsUntilResumed) {
  Settings(Quick("VUNGLE", "", "worker"));
  EventLog log;
  VungleSdk& sdk = VungleSdk::Get();
  sdk.OnInitialized.Subscribe([&log] { log.Add("initialised"); });
  sdk.OnAdPlayable.Subscribe([&log](const std::string& p, bool ok) { log.Add("playable " + p + " " + Word(ok)); });
  sdk.Init("app", {{"rew", AdKind::Rewarded}});
  // Paused straight after Init(), before a frame is stepped, so no start-up event has been
  // delivered yet.
  sdk.OnPause();
  // Two seconds of frames, although the latency is 0: unpaused, the events would have come almost
  // at once, so the empty log is due to the pause.
  Step(120);
  EXPECT_EQ(log.size(), 0u);
  EXPECT_TRUE(sdk.paused());
  sdk.OnResume();
  // A few frames are enough to hand out what was held back, "initialised" still ahead of
  // "playable".
  Step(3);
  EXPECT_EQ(log.events(), (Events{"initialised", "playable rew true"}));
}

}  // namespace
