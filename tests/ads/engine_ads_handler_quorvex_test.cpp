// The ENGINEADS adapter over its sandbox SDK: requests that answer at once from the placements'
// readiness, shows only of showable content, and the rewarded outcomes of the finish handler,
// which the SDK may call on a worker thread.

#include "ads/engine_ads_handler_quorvex.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/store/player_prefs.h"
#include "network_adapter_fixture.h"

namespace engine_ads_adapter_test {
namespace {

using namespace adapter_test;
using ads::EngineAdsHandler_Quorvex;
using framework::RewardType_Quorvex;

// Checks an adapter whose requests start no load: they read the readiness of the SDK's placements
// and answer in the same call. Start therefore settles the readiness beforehand, through the
// answers forced for the first fetches, and the tests then request or show. Only the outcome of a
// rewarded show arrives later, through the finish handler, so that test steps frames before it
// checks coins and new cycles.
class EngineAds : public AdapterTest {
 protected:
  // Initialised, with each placement's first fetch ending as given.
  EngineAdsHandler_Quorvex* Start(const std::string& thread, bool videoReady, bool rewardedReady) {
    EngineAdsHandler_Quorvex* engineAds = Begin<EngineAdsHandler_Quorvex>(thread);
    engineAds->AdID = "game-1";
    engineAds->testMode = true;
    data->BaseData->InterstitialAds = std::vector<ADS>{ADS::ENGINEADS, ADS::FACEBOOK};
    data->BaseData->RewardVideoAds = std::vector<ADS>{ADS::ENGINEADS, ADS::FACEBOOK};
    const auto answer = [](bool ready) {
      return AdLoadAnswer{ready ? AdLoadAnswer::Result::Loaded : AdLoadAnswer::Result::NoFill, "No fill"};
    };
    // Both answers are forced before Initialize, which sets off the fetches they are meant for.
    // The steps after it let the answers arrive, so a test starts with its readiness known.
    script->ForceLoad(AdNetwork::EngineAds, AdKind::Interstitial, answer(videoReady));
    script->ForceLoad(AdNetwork::EngineAds, AdKind::Rewarded, answer(rewardedReady));
    engineAds->Initialize();
    Step(2);
    return engineAds;
  }
  Strings Calls() const { return script->CallsTo(AdNetwork::EngineAds); }
};

// Start has already initialised the adapter, so the call here is the second one, and a single
// recorded "Initialize game-1 test" shows that it was ignored. The word "test" at the end reflects
// testMode. A placement name the SDK does not know is simply not ready.
TEST_F(EngineAds, InitialisesTheSdkOnceWithItsIdentifier) {
  EngineAdsHandler_Quorvex* engineAds = Start("main", true, true);
  engineAds->Initialize();
  EXPECT_TRUE(engineAds->isIntialized);
  EXPECT_EQ(Calls(), Strings{"Initialize game-1 test"});
  EXPECT_TRUE(engineAds->IsAdReady("video"));
  EXPECT_FALSE(engineAds->IsAdReady("bonus"));
}

struct RequestCase {
  const char* name;
  bool rewarded;
  bool ready;
  const char* line;
  // LOADING when the placement was not ready: the next network has been asked and has not answered
  // yet.
  ADS slot;  // right after the request returned
};

TEST_F(EngineAds, RequestsAnswerAtOnceAndANetworkNotReadyPassesTheTurnOnInTheSameCall) {
  const RequestCase cases[] = {
      {"interstitial ready", false, true, "EngineAds Request Loaded", ADS::ENGINEADS},
      {"interstitial not ready", false, false, "EngineAds Request Failed", ADS::LOADING},
      {"rewarded ready", true, true, "EngineAds Rewarded Video Request Loaded", ADS::ENGINEADS},
      {"rewarded not ready", true, false, "EngineAds Rewarded Video Request Failed", ADS::LOADING},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the placement of the kind under test is made ready. A request that looked at the wrong
    // placement would fail its "ready" row.
    Start("main", !c.rewarded && c.ready, c.rewarded && c.ready);
    const size_t calls = Calls().size();
    c.rewarded ? hub->RequestRewardedVideoAd() : hub->RequestInterstitial();
    EXPECT_EQ(c.rewarded ? hub->LoadedRewardedAd : hub->LoadedAd, c.slot);
    EXPECT_EQ(c.rewarded ? standIn->rewardedAsks : standIn->interstitialAsks, c.ready ? 0 : 1) << "the next network";
    EXPECT_EQ(Lines("EngineAds "), Strings{c.line});
    EXPECT_EQ(Calls().size(), calls) << "a request never asks the SDK to load";
  }
}

// Calls the adapter's show directly, without the hub, so it is the adapter's own check of the
// content that must hold back "Show video".
TEST_F(EngineAds, AnInterstitialIsShownOnlyWhenItsContentIsShowable) {
  for (const bool ready : {false, true}) {
    SCOPED_TRACE(ready);
    EngineAdsHandler_Quorvex* engineAds = Start("main", ready, false);
    EXPECT_EQ(engineAds->IsInterstitialReady(), ready);
    engineAds->ShowVideoAd();
    const Strings calls = Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Show video"), ready ? 1 : 0);
  }
}

struct OutcomeCase {
  const char* name;
  AdViewEnd end;
  int coins;
  // Told from the log: each rewarded request writes one line starting with "EngineAds Rewarded".
  size_t newCycles;  // rewarded requests after the show
};

// Finished pays, taking 500 coins to 1500, and starts a new cycle. Skipped and closed early start
// a new cycle without paying. Failed does neither, so nothing is requested after it.
TEST_F(EngineAds, TheFinishHandlerReportsFinishedAsTheRewardSkippedAsAnEarlyCloseAndFailedNotAtAll) {
  const OutcomeCase cases[] = {
      {"finished", AdViewEnd::Completed, 1500, 1},
      {"skipped", AdViewEnd::Skipped, 500, 1},
      {"closed early", AdViewEnd::ClosedEarly, 500, 1},
      {"failed", AdViewEnd::Failed, 500, 0},
  };
  for (const char* thread : {"main", "worker"}) {
    for (const OutcomeCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " on " + thread);
      Start(thread, false, true);
      engine::PlayerPrefs::SetInt("Coins", 500);
      hub->RequestRewardedVideoAd();
      ASSERT_EQ(hub->LoadedRewardedAd, ADS::ENGINEADS);
      script->ForceShow(AdNetwork::EngineAds, AdKind::Rewarded, c.end);
      // The request above has already written its line, so it is subtracted to leave the lines
      // that follow the show.
      const size_t before = Lines("EngineAds Rewarded").size();
      hub->ShowRewardedVideoAd(RewardType_Quorvex::Coins);
      Step(10);
      EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins", 0), c.coins);
      EXPECT_EQ(Lines("EngineAds Rewarded").size() - before, c.newCycles);
      EXPECT_TRUE(OnMainThreadOnly("EngineAds"));
      // On the worker rounds the finish handler is called off the main thread, yet the hub's line
      // about the outcome must still be written on it.
      EXPECT_TRUE(OnMainThreadOnly("On Rewarded Video Finished"));
    }
  }
}

}  // namespace
}  // namespace engine_ads_adapter_test
