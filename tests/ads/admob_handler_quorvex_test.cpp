// The ADMOB adapter over its sandbox SDK: the ad-to-ad delay, an interstitial already loaded, a
// request before Initialize, the launch ad in the start scene and on the launch-ad screen, the
// rewarded outcomes and the banners; with the SDK answering on the main thread and on a worker.

#include "ads/admob_handler_quorvex.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ads/menu_ad_handler_quorvex.h"
#include "engine/core/scene_manager.h"
#include "engine/store/player_prefs.h"
#include "network_adapter_fixture.h"
#include "platform/network_reachability.h"

namespace admob_adapter_test {
namespace {

using namespace adapter_test;
using ads::AdmobHandler_Quorvex;
using framework::RewardType_Quorvex;

constexpr const char* kThreads[] = {"main", "worker"};

class Admob : public AdapterTest {
 protected:
  // The three identifiers differ so that the recorded calls tell the units apart, as in
  // "LoadInterstitial unit-i". The delay of 30 is what the tests' lastShown values are measured
  // against: 5 is inside it and 31 outside.
  AdmobHandler_Quorvex* Start(const std::string& thread) {
    AdmobHandler_Quorvex* admob = Begin<AdmobHandler_Quorvex>(thread);
    admob->InterstitialAdID = "unit-i";
    admob->rewardedVideoAdID = "unit-r";
    admob->BannerAdId = "unit-b";
    data->BaseData->AdsDelay.AdToAdDelay = 30.0f;
    data->BaseData->InterstitialAds = std::vector<ADS>{ADS::ADMOB, ADS::FACEBOOK};
    data->BaseData->RewardVideoAds = std::vector<ADS>{ADS::ADMOB, ADS::FACEBOOK};
    return admob;
  }
  Strings Calls() const { return script->CallsTo(AdNetwork::Admob); }
};

struct InterstitialCase {
  const char* name;
  // Measured against the delay of 30 that Start sets, so 5 is refused and 31 goes through.
  float lastShown;
  bool loadedBefore;  // an earlier request left an ad loaded
  // Has no effect in the rows whose sdkCalls are empty, since no load is made there to be
  // answered.
  AdLoadAnswer::Result answer;
  // LOADING means that the turn went to the next network, which has not answered within the steps
  // the test takes.
  ADS slot;          // once every answer is in
  Strings lines;     // the adapter's lines for this request
  int nextAsked;     // requests that reached the next network
  Strings sdkCalls;  // for this request
};

// Each row makes one request and checks both what is true inside the call and what is true five
// steps later. A refusal for the delay and an answer from an ad already loaded must be complete
// when the call returns; a real load may take the steps.
TEST_F(Admob, InterstitialRequestsFromTheRide) {
  const InterstitialCase cases[] = {
      {"inside the delay: refused at once, the next network asked",
       5.0f,
       false,
       AdLoadAnswer::Result::Loaded,
       ADS::LOADING,
       {"Admob Request Still In Delay Time"},
       1,
       {}},
      {"already loaded outside the delay: the slot at once, no load",
       31.0f,
       true,
       AdLoadAnswer::Result::Loaded,
       ADS::ADMOB,
       {"Admob Request Loaded"},
       0,
       {}},
      {"before Initialize: the object is made and loads",
       31.0f,
       false,
       AdLoadAnswer::Result::Loaded,
       ADS::ADMOB,
       {"Admob Request Loaded"},
       0,
       {"CreateInterstitial unit-i", "LoadInterstitial unit-i"}},
      {"no fill: the next network asked",
       31.0f,
       false,
       AdLoadAnswer::Result::NoFill,
       ADS::LOADING,
       {"Admob Request Failed"},
       1,
       {"CreateInterstitial unit-i", "LoadInterstitial unit-i"}},
  };
  for (const char* thread : kThreads) {
    for (const InterstitialCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " on " + thread);
      AdmobHandler_Quorvex* admob = Start(thread);
      // Loads an ad with a first request, then empties the hub's slot while the adapter keeps its
      // ad. The row's own request therefore finds an empty slot and a ready interstitial.
      if (c.loadedBefore) {
        hub->lastShown = 31.0f;
        hub->RequestInterstitial();
        ASSERT_TRUE(StepUntil([&] { return hub->LoadedAd == ADS::ADMOB; }));
        EXPECT_EQ(hub->lastShown, 0.0f) << "a load restarts the delay";
        hub->LoadedAd = ADS::NONE;
      }
      // The preparing request has already logged a line and made its create and load calls.
      // Remembering the sizes lets the checks below look at what this request adds, which is why
      // the already loaded row can expect no SDK calls.
      const size_t callsBefore = Calls().size();
      const size_t linesBefore = Lines("Admob").size();
      script->ForceLoad(AdNetwork::Admob, AdKind::Interstitial, {c.answer, "No fill"});
      // Has to come after the preparation, because that load put lastShown back to 0. Left there,
      // 0 is inside the delay of 30 and the row would test a refusal.
      hub->lastShown = c.lastShown;
      hub->RequestInterstitial();
      // Refused at once: the next network is asked inside the same call.
      if (c.lastShown < 30.0f) {
        EXPECT_EQ(standIn->interstitialAsks, c.nextAsked);
      }
      // No step has run since the request, so the slot can have been filled only within the call
      // itself.
      if (c.loadedBefore) {
        EXPECT_EQ(hub->LoadedAd, ADS::ADMOB) << "at once";
      }
      Step(5);
      EXPECT_EQ(hub->LoadedAd, c.slot);
      EXPECT_EQ(standIn->interstitialAsks, c.nextAsked);
      const Strings lines = Lines("Admob");
      EXPECT_EQ(Strings(lines.begin() + linesBefore, lines.end()), c.lines);
      const Strings calls = Calls();
      EXPECT_EQ(Strings(calls.begin() + callsBefore, calls.end()), c.sdkCalls);
      EXPECT_TRUE(OnMainThreadOnly("Admob"));
      // Readiness goes with the slot in these rows: the refused and the unfilled request leave the
      // adapter with nothing to show.
      EXPECT_EQ(admob->IsInterstitialReady(), c.slot == ADS::ADMOB);
    }
  }
}

// Fires the interstitial's events by hand from another thread, to separate the moment the SDK
// answers from the moment the hub hears of it. The failure comes first and must win, so the later
// loaded event may not put ADMOB into the slot.
TEST_F(Admob, AnAnswerFromAnotherThreadWaitsForTheMainThread) {
  Start("worker");
  hub->lastShown = 31.0f;
  // A silent answer keeps the request pending, so the two events fired below are the only answers
  // it gets.
  script->ForceLoad(AdNetwork::Admob, AdKind::Interstitial, {AdLoadAnswer::Result::Silent, ""});
  hub->RequestInterstitial();
  Step(3);
  ASSERT_EQ(hub->LoadedAd, ADS::LOADING);
  auto* admob = AdmobHandler_Quorvex::Instance.get();
  // Two answers for the one request, from the SDK's side.
  FromAnotherThread([&] {
    admob->interstitial->OnAdFailedToLoad.Fire("Internal error");
    admob->interstitial->OnAdLoaded.Fire();
  });
  // Checked before the next step, while the answers are still waiting to be handed over.
  EXPECT_EQ(hub->LoadedAd, ADS::LOADING) << "nothing changed off the main thread";
  EXPECT_EQ(standIn->interstitialAsks, 0);
  // The steps run the hand-over: one failure line and one ask of the next network, although two
  // events were fired.
  Step(2);
  EXPECT_EQ(Lines("Admob"), Strings{"Admob Request Failed"}) << "the first answer only";
  EXPECT_EQ(standIn->interstitialAsks, 1);
  EXPECT_TRUE(OnMainThreadOnly("Admob"));
}

// A start scene (build index 0), the launch-ad screen (1) with its handler and the game's first
// scene (2).
class AdmobLaunch : public Admob {
 protected:
  // The reachability override keeps the launch path independent of the connection of the machine
  // running the test. isAdLoaded is static and outlives scenes and engines, so it is cleared here,
  // in OpenStartScene for each round of a loop, and again in TearDown.
  void SetUp() override {
    platform::NetworkReachability::Override(platform::NetworkReachability::State::ReachableViaLocalAreaNetwork);
    ads::MenuAdHandler_Quorvex::isAdLoaded = false;
  }
  // The scenes of a fresh engine, with the start scene open and a configuration whose launch ad
  // is this network's.
  void OpenStartScene() {
    engine::SceneManager::Register("Start", 0, [](engine::SceneStages&) {});
    engine::SceneManager::Register("BaseScene", 1, [](engine::SceneStages&) {
      engine::GameObject::Create("MenuAdHandler")->AddComponent<ads::MenuAdHandler_Quorvex>();
    });
    engine::SceneManager::Register("Menu", 2, [](engine::SceneStages&) {});
    ads::MenuAdHandler_Quorvex::isAdLoaded = false;
    engine::SceneManager::LoadScene(0);
    Step();
    // The hub and its data are made by Start, so Start has to run before this function. "Menu" is
    // the scene the launch is expected to end in.
    hub->NextScene = "Menu";
    data->CommonData.emplace();
    data->BaseData->MenuAds = std::vector<ADS>{ADS::ADMOB};
  }
  void TearDown() override {
    // An empty value takes the override away, so that later tests do not inherit it.
    platform::NetworkReachability::Override(std::nullopt);
    ads::MenuAdHandler_Quorvex::isAdLoaded = false;
  }
  std::string Scene() const { return engine::SceneManager::GetActiveScene().name; }
};

// Initialize alone sets off the launch request here. Whether the ad fills or fails, the start-up
// must reach "Menu"; with a fill, the ad is shown once on the way and its close leads on.
TEST_F(AdmobLaunch, TheLaunchRequestOnlyLetsTheStartUpGoOnAndItsAdHandsOverWhenClosed) {
  for (const char* thread : kThreads) {
    for (const bool fills : {false, true}) {
      SCOPED_TRACE(std::string(fills ? "loaded" : "failed") + " on " + thread);
      AdmobHandler_Quorvex* admob = Start(thread);
      OpenStartScene();
      ASSERT_EQ(Scene(), "Start");
      // Load and show are both scripted before Initialize, because the launch request starts from
      // it and the show follows without another call from the test.
      script->ForceLoad(AdNetwork::Admob, AdKind::Interstitial,
                        {fills ? AdLoadAnswer::Result::Loaded : AdLoadAnswer::Result::NoFill, "No fill"});
      script->ForceShow(AdNetwork::Admob, AdKind::Interstitial, AdViewEnd::Completed);
      admob->Initialize();
      ASSERT_TRUE(StepUntil([&] { return Scene() == "Menu"; }));
      EXPECT_TRUE(admob->isIntialized);
      EXPECT_EQ(standIn->interstitialAsks, 0) << "the launch request never falls back";
      EXPECT_EQ(hub->startUp.launchAd, fills ? "admob" : "none");
      const Strings calls = Calls();
      EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowInterstitial unit-i"), fills ? 1 : 0);
      EXPECT_EQ(Lines("Admob"), Strings{fills ? "Admob Request Loaded" : "Admob Request Failed"});
      EXPECT_TRUE(OnMainThreadOnly("Admob"));
    }
  }
}

struct RewardedCase {
  const char* name;
  AdViewEnd end;
  int coins;
  Strings callsAfterShow;  // each outcome starts the next cycle once
};

// Both endings start the next rewarded cycle once, but only the watched video pays: the coins go
// from 500 to 1500, while an early close leaves them at 500.
TEST_F(Admob, ARewardedVideoReportsItsRewardOrItsEarlyCloseOnce) {
  const RewardedCase cases[] = {
      {"watched", AdViewEnd::Completed, 1500, {"ShowRewardedVideo", "LoadRewardedVideo unit-r"}},
      {"closed early", AdViewEnd::ClosedEarly, 500, {"ShowRewardedVideo", "LoadRewardedVideo unit-r"}},
  };
  for (const char* thread : kThreads) {
    for (const RewardedCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " on " + thread);
      Start(thread);
      engine::PlayerPrefs::SetInt("Coins", 500);
      // Two answers are queued for two loads. The first fills the slot for the show; the silent
      // one is for the load that the outcome starts, and it holds the slot at LOADING for the
      // check at the end.
      script->ForceLoad(AdNetwork::Admob, AdKind::Rewarded, {AdLoadAnswer::Result::Loaded, ""});
      script->ForceLoad(AdNetwork::Admob, AdKind::Rewarded, {AdLoadAnswer::Result::Silent, ""});
      hub->RequestRewardedVideoAd();
      ASSERT_TRUE(StepUntil([&] { return hub->LoadedRewardedAd == ADS::ADMOB; }));
      EXPECT_EQ(Lines("Admob"), Strings{"Admob Rewarded Video Request Loaded"});
      script->ForceShow(AdNetwork::Admob, AdKind::Rewarded, c.end);
      const size_t before = Calls().size();
      hub->ShowRewardedVideoAd(RewardType_Quorvex::Coins);
      Step(10);
      EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins", 0), c.coins);
      const Strings calls = Calls();
      EXPECT_EQ(Strings(calls.begin() + before, calls.end()), c.callsAfterShow);
      EXPECT_EQ(hub->LoadedRewardedAd, ADS::LOADING);
      EXPECT_TRUE(OnMainThreadOnly("Admob"));
    }
  }
}

// One failed load must lead to one ask of the next network and no second try at this one, on
// either thread.
TEST_F(Admob, ARewardedVideoThatFailsToLoadPassesTheTurnOn) {
  for (const char* thread : kThreads) {
    SCOPED_TRACE(thread);
    Start(thread);
    script->ForceLoad(AdNetwork::Admob, AdKind::Rewarded, {AdLoadAnswer::Result::Error, "Internal error"});
    hub->RequestRewardedVideoAd();
    Step(5);
    EXPECT_EQ(Lines("Admob"), Strings{"Admob Rewarded Video Request Failed"});
    EXPECT_EQ(standIn->rewardedAsks, 1);
    EXPECT_EQ(Calls(), Strings{"LoadRewardedVideo unit-r"});
  }
}

// Goes from banners not offered, to created and loaded, to hidden and shown again. The first two
// shows must not reach the SDK at all, since the configuration does not offer banners yet.
TEST_F(Admob, BannersShowWhenTheConfigurationOffersThemAndStayOnTheScreen) {
  AdmobHandler_Quorvex* admob = Start("main");
  admob->ShowBannerView();
  admob->ShowMiniBannerView();
  EXPECT_TRUE(Calls().empty()) << "not offered";
  EXPECT_FALSE(admob->IsBannerAdAvailable());
  data->BaseData->isBannerAdAvailable = true;
  data->BaseData->isMiniBannerAdAvailable = true;
  EXPECT_TRUE(admob->IsBannerAdAvailable() && admob->IsMiniBannerAdAvailable());
  admob->ShowBannerView();
  admob->ShowMiniBannerView();
  ASSERT_TRUE(StepUntil([&] { return admob->bannerView->visible() && admob->MiniBannerView->visible(); }));
  EXPECT_EQ(Calls(), (Strings{"CreateBanner unit-b at 20000, 55", "LoadBanner unit-b",
                              "CreateBanner unit-b at the bottom", "LoadBanner unit-b"}));
  // Brought back onto the 1280 x 720 screen.
  EXPECT_LE(admob->bannerView->position().x + 300.0f, 1280.0f);
  // Hiding keeps the view. Showing the banner again therefore records "ShowBanner unit-b" and no
  // second create or load.
  admob->HideBannerView();
  admob->HideMiniBannerView();
  EXPECT_FALSE(admob->bannerView->visible() || admob->MiniBannerView->visible());
  admob->ShowBannerView();
  EXPECT_TRUE(admob->bannerView->visible());
  EXPECT_EQ(Calls().back(), "ShowBanner unit-b") << "the same view again";
  // Being offline outweighs the configuration, which still offers the banner at this point.
  hub->isInternetAvailable = false;
  EXPECT_FALSE(admob->IsBannerAdAvailable());
}

}  // namespace
}  // namespace admob_adapter_test
