// The FACEBOOK adapter over its sandbox SDK: both ad objects made and registered at Initialize, an
// interstitial's load, show and close with the object released, a request after the close going
// to the released object and on to the next network, the server's validation deciding a rewarded
// video's outcome, and the destroyed component; callbacks on the main thread and on a worker.

#include "ads/facebook_ads_handler.h"

#include <gtest/gtest.h>

#include "adapter_hub_fixture.h"
#include "platform/facebook_ads_sdk.h"

namespace {

using adapter_testing::AdapterHub;
using adapter_testing::StandIn;
using ads::FacebookAdsHandler;
using framework::ADS;
using framework::RewardType_Quorvex;
using platform::AdKind;
using platform::AdLoadAnswer;
using platform::AdNetwork;
using platform::AdViewEnd;
using Calls = std::vector<std::string>;

class Facebook : public AdapterHub {
 protected:
  // The placement identifiers are set before the component starts. Initialize is called here
  // because the tests need both ad objects to exist, and it leaves four recorded calls behind.
  FacebookAdsHandler* Start(const std::string& thread) {
    FacebookAdsHandler* adapter =
        Build<FacebookAdsHandler>(ad_testing::Quick("FACEBOOK", "", thread), [](FacebookAdsHandler& a) {
          a.interstitial_placement_id = "fb-i";
          a.rewarded_placement_id = "fb-r";
        });
    adapter->Initialize();
    return adapter;
  }
};

TEST_F(Facebook, InitializeMakesBothAdsOnTheHubsObject) {
  FacebookAdsHandler* adapter = Start("main");
  ASSERT_TRUE(adapter->interstitialAd && adapter->rewardedVideoAd);
  EXPECT_EQ(script->CallsTo(AdNetwork::Facebook),
            (Calls{"CreateInterstitial fb-i", "Interstitial Register PluginManager", "CreateRewardedVideo fb-r",
                   "RewardedVideo Register PluginManager"}));
}

TEST_F(Facebook, AnInterstitialIsReleasedOnCloseAndTheNextRequestFailsOnToTheNextNetwork) {
  for (const std::string thread : {"main", "worker"}) {
    SCOPED_TRACE(thread);
    Restart();
    FacebookAdsHandler* adapter = Start(thread);
    Lists({ADS::FACEBOOK, StandIn::kValue}, {});
    hub->RequestInterstitial();
    ASSERT_TRUE(Until([&] { return hub->LoadedAd == ADS::FACEBOOK; }));
    EXPECT_TRUE(adapter->isInterstitialLoaded());
    EXPECT_EQ(Lines("Interstitial ad loaded."), 1);
    EXPECT_EQ(Lines("Facebook Ad Request Loaded"), 1);
    script->ForceShow(AdNetwork::Facebook, AdKind::Interstitial, AdViewEnd::Completed);
    hub->ShowInterstialAd();
    // The loaded flag falls with the show, before the close has been delivered.
    EXPECT_FALSE(adapter->isLoaded);
    Settle();
    EXPECT_TRUE(adapter->didClose);
    EXPECT_TRUE(adapter->interstitialAd->released());
    EXPECT_EQ(Lines("Interstitial ad logged impression."), 1);
    EXPECT_EQ(Lines("Interstitial ad did close."), 1);
    // A closed ad's activity going is no news.
    EXPECT_EQ(Lines("Game should resume."), 0);
    // The next cycle asks the released object, which fails, and the policy moves on.
    hub->RequestInterstitial();
    Settle();
    const Calls calls = script->CallsTo(AdNetwork::Facebook);
    EXPECT_EQ(calls.back(), "Interstitial LoadAd fb-i (released)");
    EXPECT_EQ(Lines("Facebook Interstitial ad failed to load with error: The ad object was released"), 1);
    EXPECT_EQ(standIn->interstitialRequests, 1);
    EXPECT_EQ(hub->LoadedAd, StandIn::kValue);
    // Even with the SDK calling on a worker, the handlers' lines must be written on the main
    // thread.
    EXPECT_EQ(LinesOffMain("Interstitial ad"), 0);
    EXPECT_EQ(LinesOffMain("Facebook"), 0);
  }
}

TEST_F(Facebook, AFailedLoadSaysWhyAndFallsBack) {
  Start("worker");
  Lists({ADS::FACEBOOK, StandIn::kValue}, {ADS::FACEBOOK, StandIn::kValue});
  script->ForceLoad(AdNetwork::Facebook, AdKind::Interstitial, {AdLoadAnswer::Result::NoFill, "No fill"});
  script->ForceLoad(AdNetwork::Facebook, AdKind::Rewarded, {AdLoadAnswer::Result::Error, "Server error"});
  hub->RequestInterstitial();
  hub->RequestRewardedVideoAd();
  Settle();
  EXPECT_EQ(Lines("Facebook Interstitial ad failed to load with error: No fill"), 1);
  EXPECT_EQ(Lines("Facebook RewardedVideo ad failed to load with error: Server error"), 1);
  EXPECT_EQ(hub->LoadedAd, StandIn::kValue);
  EXPECT_EQ(hub->LoadedRewardedAd, StandIn::kValue);
}

// The offline request is dropped without a failure report, so the slot stays at LOADING and no
// fall-back follows. Online again, an ad marked as loaded fills the slot in the same call.
TEST_F(Facebook, AnInterstitialRequestOfflineIsIgnoredAndALoadedOneAnswersAtOnce) {
  FacebookAdsHandler* adapter = Start("main");
  Lists({ADS::FACEBOOK}, {});
  hub->isInternetAvailable = false;
  hub->RequestInterstitial(0);
  Settle();
  EXPECT_EQ(hub->LoadedAd, ADS::LOADING);
  EXPECT_EQ(script->CallsTo(AdNetwork::Facebook).size(), 4u);  // no load
  hub->isInternetAvailable = true;
  // Clears what the ignored request left behind. The loaded flag is then set by hand, so the
  // adapter can answer without a load, and the number of SDK calls stays at the four from
  // Initialize.
  hub->LoadedAd = ADS::NONE;
  adapter->isLoaded = true;
  hub->RequestInterstitial();
  EXPECT_EQ(hub->LoadedAd, ADS::FACEBOOK);
  EXPECT_EQ(script->CallsTo(AdNetwork::Facebook).size(), 4u);
}

struct ValidationRow {
  const char* thread;
  AdViewEnd end;
  size_t rewards;
  int coins;
  const char* line;
};

// The validation decides the payment: validated takes the coins from 500 to 1500, not validated
// leaves them at 500 with no reward. The video is closed and released in both cases.
TEST_F(Facebook, TheServersValidationDecidesTheRewardAndTheVideoIsReleasedOnClose) {
  const ValidationRow rows[] = {
      {"main", AdViewEnd::Completed, 1, 1500, "Rewarded video ad validated by server"},
      {"worker", AdViewEnd::Completed, 1, 1500, "Rewarded video ad validated by server"},
      {"worker", AdViewEnd::ClosedEarly, 0, 500, "Rewarded video ad not validated, or no response from server"},
  };
  for (const ValidationRow& row : rows) {
    SCOPED_TRACE(std::string(row.thread) + " " + row.line);
    Restart();
    FacebookAdsHandler* adapter = Start(row.thread);
    Lists({}, {ADS::FACEBOOK, StandIn::kValue});
    engine::PlayerPrefs::SetInt("Coins", 500);
    hub->RequestRewardedVideoAd();
    ASSERT_TRUE(Until([&] { return hub->LoadedRewardedAd == ADS::FACEBOOK; }));
    EXPECT_EQ(Lines("Facebook RewardedVideo ad loaded."), 1);
    // The scripted ending also picks the server's answer: a completed view is validated, an early
    // close is not.
    script->ForceShow(AdNetwork::Facebook, AdKind::Rewarded, row.end);
    hub->ShowRewardedVideoAd(RewardType_Quorvex::Coins);
    Settle();
    EXPECT_EQ(Lines(row.line), 1);
    EXPECT_EQ(Rewards(), row.rewards);
    EXPECT_EQ(Coins(), row.coins);
    EXPECT_EQ(Lines("Rewarded video ad did close."), 1);
    EXPECT_TRUE(adapter->rewardedVideoAd->released());
    // The new cycle after either outcome finds the video released and goes on to the next network.
    EXPECT_EQ(hub->LoadedRewardedAd, StandIn::kValue);
    EXPECT_EQ(standIn->rewardedRequests, 1);
    // The adapter's lines and the hub's line about the outcome must both come from the main
    // thread, including the rows where the SDK answers on a worker.
    EXPECT_EQ(LinesOffMain("Rewarded video ad"), 0);
    EXPECT_EQ(LinesOffMain("On Rewarded Video Finished"), 0);
  }
}

// Fires the event by hand with no close before it, so didClose is still unset and the resume line
// is written. After a normal close the same event stays without that line.
TEST_F(Facebook, AnActivityGoneWithoutACloseSaysTheGameShouldResume) {
  FacebookAdsHandler* adapter = Start("worker");
  adapter->interstitialAd->ActivityDestroyed.Fire();
  Settle();
  EXPECT_EQ(Lines("Interstitial activity destroyed without being closed first."), 1);
  EXPECT_EQ(Lines("Game should resume."), 1);
}

TEST_F(Facebook, TheDestroyedAdapterReleasesItsInterstitial) {
  FacebookAdsHandler* adapter = Start("main");
  // Keeps its own handle on the ad, so that the release can still be checked once the adapter is
  // gone.
  const auto interstitial = adapter->interstitialAd;
  engine::Destroy(adapter);
  // The destruction is carried out in the frame, so the release, the log line and the
  // unregistering are checked after a step.
  Step();
  EXPECT_TRUE(interstitial->released());
  EXPECT_EQ(Lines("InterstitialAdTest was destroyed!"), 1);
  EXPECT_EQ(ads::AdNetwork::For(ADS::FACEBOOK), nullptr);
}

}  // namespace
