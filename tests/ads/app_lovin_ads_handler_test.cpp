// The APPLOVIN adapter over its sandbox SDK: the SDK started when the component starts, loads
// answered by event strings sent to "PluginManager", the order in which those strings are matched
// to the pending loads, the approved reward, and a video closed before it.

#include "ads/app_lovin_ads_handler.h"

#include <gtest/gtest.h>

#include "adapter_hub_fixture.h"
#include "engine/core/messages.h"
#include "platform/app_lovin_sdk.h"

namespace {

using adapter_testing::AdapterHub;
using adapter_testing::StandIn;
using ads::AppLovinAdsHandler;
using framework::ADS;
using framework::RewardType_Quorvex;
using platform::AdKind;
using platform::AdNetwork;
using platform::AdViewEnd;
using Calls = std::vector<std::string>;

class AppLovin : public AdapterHub {
 protected:
  // The key is set in the configure callback, which Build runs before its first step, because this
  // adapter starts its SDK when the component starts. `extra` adds members to the network's
  // sandbox settings.
  AppLovinAdsHandler* Start(const std::string& thread, const std::string& extra = "") {
    return Build<AppLovinAdsHandler>(ad_testing::Quick("APPLOVIN", extra, thread),
                                     [](AppLovinAdsHandler& a) { a.SDK_KEY = "lovin-key"; });
  }
  // Posts the string to the object and method that the SDK's listener uses, so a test can pick the
  // events and their order itself.
  static void Send(const std::string& ev) {
    engine::Messages::Post("PluginManager", platform::AppLovinSdk::kEventMethod, ev);
  }
};

// The calls are compared in order: the key is set before the SDK is initialised, and the listener
// comes last. The key must not turn up in the log.
TEST_F(AppLovin, TheComponentStartsTheSdkWithTestAdsOffAndTheHubsObjectAsListener) {
  Start("main");
  EXPECT_EQ(script->CallsTo(AdNetwork::AppLovin),
            (Calls{"SetSdkKey", "InitializeSdk", "SetTestAdsEnabled false", "SetEventListener PluginManager"}));
  EXPECT_FALSE(world.HasLog("lovin-key"));
  EXPECT_FALSE(world.HasLog("APPLOVIN sandbox", engine::LogLevel::Error));
}

// Which loads are pending when the SDK's strings come, and what follows.
struct EventRow {
  const char* name;
  bool interstitialPending;
  bool rewardedPending;
  std::vector<std::string> events;
  ADS interstitialSlot;
  ADS rewardedSlot;
  bool interstitialStillPending;
  bool rewardedStillPending;
  int standInInterstitials;
  int standInRewarded;
  // Reward reports in the hub's journal, not coins.
  size_t rewards;
};

// With both loads pending, one LOADFAILED ends the interstitial's load and leaves the rewarded one
// waiting; a second LOADFAILED then ends the rewarded one. A loaded string names its kind, so
// LOADEDINTER with only a rewarded load pending changes nothing. Matching is exact: "loadedinter"
// is logged and otherwise ignored.
TEST_F(AppLovin, EventStringsAreMatchedToThePendingLoadsInOrder) {
  const ADS kLoading = ADS::LOADING;
  const ADS kNone = ADS::NONE;
  const ADS kStandIn = StandIn::kValue;
  const ADS kAppLovin = ADS::APPLOVIN;
  const EventRow rows[] = {
      {"FailedWithNothingPending", false, false, {"LOADFAILED"}, kNone, kNone, false, false, 0, 0, 0},
      {"FailedWhileBothPendingIsTheInterstitials",
       true,
       true,
       {"LOADFAILED"},
       kStandIn,
       kLoading,
       false,
       true,
       1,
       0,
       0},
      {"TwoFailuresWhileBothPending",
       true,
       true,
       {"LOADFAILED", "LOADFAILED"},
       kStandIn,
       kStandIn,
       false,
       false,
       1,
       1,
       0},
      {"RewardedLoadedWhileBothPending", true, true, {"LOADEDREWARDED"}, kLoading, kAppLovin, true, false, 0, 0, 0},
      {"InterstitialLoaded", true, false, {"LOADEDINTER"}, kAppLovin, kNone, false, false, 0, 0, 0},
      {"ALoadedStringForALoadNotPending", false, true, {"LOADEDINTER"}, kNone, kLoading, false, true, 0, 0, 0},
      {"StrangeAndClosingStringsDoNothing",
       true,
       true,
       {"HIDDENINTER", "HIDDENREWARDED", "loadedinter", ""},
       kLoading,
       kLoading,
       true,
       true,
       0,
       0,
       0},
      // The grant starts the next rewarded cycle, here at this network.
      {"RewardApprovedIsTheReward", false, false, {"REWARDAPPROVED"}, kNone, kLoading, false, true, 0, 0, 1},
  };
  // A new engine for each row lets the counts of requests, rewards and lines be compared as
  // absolute numbers.
  for (const EventRow& row : rows) {
    SCOPED_TRACE(row.name);
    Restart();
    // Loads that never answer on their own: only the strings sent here count.
    AppLovinAdsHandler* adapter = Start("main", R"("failure": "silent")");
    Lists({ADS::APPLOVIN, StandIn::kValue}, {ADS::APPLOVIN, StandIn::kValue});
    // The requests go through the hub, and the flags are checked afterwards to make sure that the
    // row's starting state was really reached.
    if (row.interstitialPending) hub->RequestInterstitial();
    if (row.rewardedPending) hub->RequestRewardedVideoAd();
    ASSERT_EQ(adapter->IsPreloadingInterstitial, row.interstitialPending);
    ASSERT_EQ(adapter->IsPreloadingRewardedVideo, row.rewardedPending);
    for (const std::string& ev : row.events) Send(ev);
    Settle();
    EXPECT_EQ(hub->LoadedAd, row.interstitialSlot);
    EXPECT_EQ(hub->LoadedRewardedAd, row.rewardedSlot);
    EXPECT_EQ(adapter->IsPreloadingInterstitial, row.interstitialStillPending);
    EXPECT_EQ(adapter->IsPreloadingRewardedVideo, row.rewardedStillPending);
    EXPECT_EQ(standIn->interstitialRequests, row.standInInterstitials);
    EXPECT_EQ(standIn->rewardedRequests, row.standInRewarded);
    EXPECT_EQ(Rewards(), row.rewards);
    // At least one rather than exactly one, since the row with two failures sends the same string
    // twice.
    for (const std::string& ev : row.events) EXPECT_GE(Lines("AppLovin Event:::::::::::::" + ev), 1) << ev;
  }
}

struct ShowRow {
  const char* thread;
  AdViewEnd end;
  size_t rewards;
  int coins;
  size_t rewardedRequests;  // the first one included
};

// A completed video gives one reward, raises the coins from 500 to 1500 and starts a new request,
// which makes two. Closed early, it gives no report, so the coins stay at 500 and the first
// request remains the only one.
TEST_F(AppLovin, ARewardedVideoClosedBeforeTheRewardReportsNothing) {
  const ShowRow rows[] = {
      {"main", AdViewEnd::Completed, 1, 1500, 2},
      {"worker", AdViewEnd::Completed, 1, 1500, 2},
      // No early-close report: no new cycle until the game starts one.
      {"main", AdViewEnd::ClosedEarly, 0, 500, 1},
      {"worker", AdViewEnd::ClosedEarly, 0, 500, 1},
  };
  for (const ShowRow& row : rows) {
    SCOPED_TRACE(std::string(row.thread) + " " + std::to_string(static_cast<int>(row.end)));
    Restart();
    AppLovinAdsHandler* adapter = Start(row.thread);
    Lists({}, {ADS::APPLOVIN});
    engine::PlayerPrefs::SetInt("Coins", 500);
    hub->RequestRewardedVideoAd();
    ASSERT_TRUE(Until([&] { return hub->LoadedRewardedAd == ADS::APPLOVIN; }));
    EXPECT_FALSE(adapter->IsPreloadingRewardedVideo);
    script->ForceShow(AdNetwork::AppLovin, AdKind::Rewarded, row.end);
    hub->ShowRewardedVideoAd(RewardType_Quorvex::Coins);
    // The show empties the slot within the call, before any event about the video has been
    // handled.
    EXPECT_EQ(hub->LoadedRewardedAd, ADS::NONE);
    Settle();
    EXPECT_EQ(Rewards(), row.rewards);
    EXPECT_EQ(Coins(), row.coins);
    EXPECT_EQ(RewardedRequests(), row.rewardedRequests);
    // The hidden event comes with both endings, so it cannot stand for the reward; that rests on
    // the approval.
    EXPECT_EQ(Lines("AppLovin Event:::::::::::::HIDDENREWARDED"), 1);
    // Checked for the early close alone, because after a reward the new cycle has already moved
    // the slot on.
    if (row.end != AdViewEnd::Completed) {
      EXPECT_EQ(hub->LoadedRewardedAd, ADS::NONE);
    }
  }
}

// Covers both ways an interstitial request is answered: by a load that takes frames, and at once
// from an ad the adapter already holds.
TEST_F(AppLovin, AnInterstitialLoadsThenShowsAndAPreloadedOneAnswersAtOnce) {
  AppLovinAdsHandler* adapter = Start("worker");
  Lists({ADS::APPLOVIN}, {});
  hub->isInternetAvailable = false;  // this network does not look at the connection
  hub->RequestInterstitial();
  EXPECT_EQ(Lines("App Lovin Loading..."), 1);
  ASSERT_TRUE(Until([&] { return hub->LoadedAd == ADS::APPLOVIN; }));
  EXPECT_EQ(Lines("Applovin Request Loaded"), 1);
  EXPECT_TRUE(adapter->isInterstitialReady());
  // Empties the hub's slot but not the adapter, so the second request finds the ad preloaded and
  // fills the slot without a step in between.
  hub->LoadedAd = ADS::NONE;
  hub->RequestInterstitial();
  EXPECT_EQ(hub->LoadedAd, ADS::APPLOVIN);
  EXPECT_EQ(Lines("Applovin interstial loaded"), 1);
  hub->isInternetAvailable = true;
  hub->ShowInterstialAd();
  EXPECT_EQ(script->CallsTo(AdNetwork::AppLovin).back(), "ShowInterstitial");
  // Showing uses the ad up, so the adapter is not ready again until another load.
  EXPECT_FALSE(adapter->isInterstitialReady());
}

}  // namespace
