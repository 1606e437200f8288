// The VUNGLE adapter over its sandbox SDK: placements already cached or loaded on request, events
// for other placements, rewarded outcomes by the finish event, and the application's pause and
// resume forwarded; with the SDK answering on the main thread, on a worker and from a foreign
// thread the test fires itself.

#include "ads/vungle_ad_handler_quorvex.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/store/player_prefs.h"
#include "network_adapter_fixture.h"
#include "platform/vungle_sdk.h"

namespace vungle_adapter_test {
namespace {

using namespace adapter_test;
using ads::VungleAdHandler_Quorvex;
using framework::RewardType_Quorvex;
using platform::VungleSdk;

constexpr AdLoadAnswer kLoaded{AdLoadAnswer::Result::Loaded, ""};
constexpr const char* kThreads[] = {"main", "worker"};

AdLoadAnswer Answer(AdLoadAnswer::Result result) { return {result, "No fill"}; }

class Vungle : public AdapterTest {
 protected:
  // Initialised, with each placement's first caching ending as given.
  VungleAdHandler_Quorvex* Start(const std::string& thread, AdLoadAnswer interstitial, AdLoadAnswer rewarded) {
    // Begin makes a new engine, script and line list, so an adapter from an earlier Start must not
    // be used again, and answers forced before this call would be lost.
    VungleAdHandler_Quorvex* vungle = Begin<VungleAdHandler_Quorvex>(thread);
    vungle->appID = "app-1";
    vungle->RewardedVideoPlacementID = "rew";
    vungle->SkippableAdPlacementID = "int";
    data->BaseData->InterstitialAds = std::vector<ADS>{ADS::VUNGLE, ADS::FACEBOOK};
    data->BaseData->RewardVideoAds = std::vector<ADS>{ADS::VUNGLE, ADS::FACEBOOK};
    // Both answers are forced before Initialize, because that call sets off the caching they are
    // meant for.
    script->ForceLoad(AdNetwork::Vungle, AdKind::Rewarded, rewarded);
    script->ForceLoad(AdNetwork::Vungle, AdKind::Interstitial, interstitial);
    vungle->Initialize();
    Step(3);
    return vungle;
  }
  Strings Calls() const { return script->CallsTo(AdNetwork::Vungle); }
};

TEST_F(Vungle, InitialisesWithBothPlacementsOnce) {
  for (const char* thread : kThreads) {
    SCOPED_TRACE(thread);
    VungleAdHandler_Quorvex* vungle = Start(thread, kLoaded, kLoaded);
    // The second call must not reach the SDK. The single entry also shows that the first caching
    // is not recorded as a LoadAd.
    vungle->Initialize();
    EXPECT_TRUE(vungle->isInitialized);
    EXPECT_EQ(Calls(), Strings{"Init app-1 rew int"});
  }
}

struct RequestCase {
  const char* name;
  bool rewarded;
  AdLoadAnswer::Result cached;  // the placement's caching at start-up
  // Has no effect in the cached rows, where no load is asked for.
  AdLoadAnswer::Result loaded;  // the load the request asks for, if it asks
  ADS slot;
  Strings lines;
  int nextAsked;
  bool loadAsked;
};

TEST_F(Vungle, RequestsTakeACachedAdOrLoadThePlacement) {
  using R = AdLoadAnswer::Result;
  // An interstitial's line differs between a cached and a freshly loaded ad, but a rewarded ad
  // writes the same text for both, so there only loadAsked tells the two ways apart.
  const RequestCase cases[] = {
      {"interstitial cached", false, R::Loaded, R::Loaded, ADS::VUNGLE, {"Vungle Ad Loaded"}, 0, false},
      {"interstitial loaded", false, R::NoFill, R::Loaded, ADS::VUNGLE, {"Vungle Request Loaded"}, 0, true},
      {"interstitial not playable", false, R::NoFill, R::NoFill, ADS::LOADING, {"Vungle Request Failed"}, 1, true},
      {"rewarded cached", true, R::Loaded, R::Loaded, ADS::VUNGLE, {"Vungle Rewarded Ad Loaded"}, 0, false},
      {"rewarded loaded", true, R::NoFill, R::Loaded, ADS::VUNGLE, {"Vungle Rewarded Ad Loaded"}, 0, true},
      {"rewarded not playable", true, R::NoFill, R::NoFill, ADS::LOADING, {"Vungle Rewarded Ad Failed"}, 1, true},
  };
  for (const char* thread : kThreads) {
    for (const RequestCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " on " + thread);
      // Only the placement under test gets the row's caching result; the other one is simply
      // loaded. "interstitial loaded", for instance, starts with NoFill for "int" and Loaded for
      // "rew".
      VungleAdHandler_Quorvex* vungle =
          Start(thread, Answer(c.rewarded ? R::Loaded : c.cached), Answer(c.rewarded ? c.cached : R::Loaded));
      // Forced after Start, whose frames have already used up the first caching, so this answer
      // meets the load made by the request.
      script->ForceLoad(AdNetwork::Vungle, c.rewarded ? AdKind::Rewarded : AdKind::Interstitial, Answer(c.loaded));
      c.rewarded ? hub->RequestRewardedVideoAd() : hub->RequestInterstitial();
      Step(5);
      EXPECT_EQ(c.rewarded ? hub->LoadedRewardedAd : hub->LoadedAd, c.slot);
      EXPECT_EQ(c.rewarded ? standIn->rewardedAsks : standIn->interstitialAsks, c.nextAsked);
      // The whole list is compared, so a second report of the same answer would fail here.
      EXPECT_EQ(Lines("Vungle "), c.lines);
      const Strings calls = Calls();
      EXPECT_EQ(
          std::find(calls.begin(), calls.end(), std::string("LoadAd ") + (c.rewarded ? "rew" : "int")) != calls.end(),
          c.loadAsked);
      if (!c.rewarded) {
        EXPECT_EQ(vungle->IsInterstitialReady(), c.slot == ADS::VUNGLE);
      }
      EXPECT_TRUE(OnMainThreadOnly("Vungle "));
    }
  }
}

TEST_F(Vungle, AnEventForAnotherPlacementChangesNothingAndOnlyTheFirstAnswerCounts) {
  // Silent leaves the interstitial load unanswered, so the slot changes only through the events
  // fired below.
  VungleAdHandler_Quorvex* vungle = Start("main", Answer(AdLoadAnswer::Result::Silent), kLoaded);
  hub->RequestInterstitial();
  Step(3);
  ASSERT_EQ(hub->LoadedAd, ADS::LOADING);
  VungleSdk& sdk = VungleSdk::Get();
  FromAnotherThread([&] {
    sdk.OnAdPlayable.Fire("foreign", true);
    // "rew" is one of the adapter's own placements, yet it must not settle a request for the
    // interstitial.
    sdk.OnAdPlayable.Fire("rew", true);
  });
  Step(3);
  EXPECT_EQ(hub->LoadedAd, ADS::LOADING) << "still waiting for its own placement";
  EXPECT_FALSE(vungle->InterstialIsLoaded);
  EXPECT_TRUE(Lines("Vungle ").empty());
  FromAnotherThread([&] {
    sdk.OnAdPlayable.Fire("int", true);
    sdk.OnAdPlayable.Fire("int", false);
  });
  EXPECT_EQ(hub->LoadedAd, ADS::LOADING) << "nothing changed off the main thread";
  Step(3);
  EXPECT_EQ(hub->LoadedAd, ADS::VUNGLE);
  EXPECT_TRUE(vungle->InterstialIsLoaded);
  EXPECT_EQ(Lines("Vungle "), Strings{"Vungle Request Loaded"});
  EXPECT_EQ(standIn->interstitialAsks, 0);
  EXPECT_TRUE(OnMainThreadOnly("Vungle "));
}

struct ShowCase {
  const char* name;
  bool rewarded;
  AdViewEnd end;
  // The balance after the show: 500 to begin with, plus 1000 when the reward is granted.
  int coins;
};

TEST_F(Vungle, TheRewardedPlacementsFinishReportsTheOutcomeAndAnInterstitialsNothing) {
  const ShowCase cases[] = {
      {"rewarded, completed view", true, AdViewEnd::Completed, 1500},
      {"rewarded, closed early", true, AdViewEnd::ClosedEarly, 500},
      {"interstitial, completed view", false, AdViewEnd::Completed, 500},
  };
  for (const char* thread : kThreads) {
    for (const ShowCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " on " + thread);
      VungleAdHandler_Quorvex* vungle = Start(thread, kLoaded, kLoaded);
      // Set anew for each row, so coins earned in one do not count in the next.
      engine::PlayerPrefs::SetInt("Coins", 500);
      script->ForceShow(AdNetwork::Vungle, c.rewarded ? AdKind::Rewarded : AdKind::Interstitial, c.end);
      if (c.rewarded) {
        // Both placements are cached by Start, so the request is answered within the call and the
        // show can follow without a frame between.
        hub->RequestRewardedVideoAd();
        hub->ShowRewardedVideoAd(RewardType_Quorvex::Coins);
      } else {
        hub->RequestInterstitial();
        ASSERT_TRUE(vungle->InterstialIsLoaded);
        hub->RewardPlacement = RewardType_Quorvex::Coins;  // a stray reward report would grant it
        hub->ShowInterstialAd();
        EXPECT_FALSE(vungle->InterstialIsLoaded) << "cleared before showing";
      }
      Step(10);
      // Entry 0 is the Init, and a cached ad adds no LoadAd, so the show is entry 1.
      EXPECT_EQ(Calls().at(1), std::string("PlayAd ") + (c.rewarded ? "rew" : "int"));
      EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins", 0), c.coins);
      EXPECT_TRUE(OnMainThreadOnly("On Rewarded Video Finished"));
    }
  }
}

TEST_F(Vungle, ForwardsTheApplicationsPauseAndResumeOnceStarted) {
  // Begin is used directly, as Start would initialise the SDK before the first pause could be
  // tried.
  VungleAdHandler_Quorvex* vungle = Begin<VungleAdHandler_Quorvex>("main");
  vungle->appID = "app-1";
  vungle->RewardedVideoPlacementID = "rew";
  vungle->SkippableAdPlacementID = "int";
  vungle->OnApplicationPause(true);
  EXPECT_TRUE(Calls().empty()) << "an SDK never started is left alone";
  vungle->Initialize();
  vungle->OnApplicationPause(true);
  EXPECT_TRUE(VungleSdk::Get().paused());
  vungle->OnApplicationPause(false);
  EXPECT_FALSE(VungleSdk::Get().paused());
  // The full list also shows that the pause sent before Initialize is not made up for afterwards.
  EXPECT_EQ(Calls(), (Strings{"Init app-1 rew int", "OnPause", "OnResume"}));
}

}  // namespace
}  // namespace vungle_adapter_test
