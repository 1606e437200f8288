// The IRONSOURCE adapter over its sandbox SDK: start-up calls, interstitial loads and failures with
// the fall-back, the rewarded request decided at once, the outcome of a shown video from the order
// of the SDK's reward and close events, and the pause forwarded; answers on the main thread and on
// the SDK's worker, where nothing may reach the policy directly.

#include "ads/iron_source_handler.h"

#include <gtest/gtest.h>

#include "adapter_hub_fixture.h"
#include "engine/core/engine.h"
#include "platform/iron_source_sdk.h"

namespace {

using adapter_testing::AdapterHub;
using adapter_testing::StandIn;
using ads::IronSourceHandler;
using framework::ADS;
using framework::RewardType_Quorvex;
using platform::AdKind;
using platform::AdLoadAnswer;
using platform::AdNetwork;
using platform::AdViewEnd;
using platform::IronSourceSdk;

class IronSource : public AdapterHub {
 protected:
  IronSourceHandler* Start(const std::string& thread) {
    IronSourceHandler* adapter = Build<IronSourceHandler>(ad_testing::Quick("IRONSOURCE", "", thread),
                                                          [](IronSourceHandler& a) { a.App_ID = "iron-app"; });
    adapter->Initialize();
    return adapter;
  }
  bool RewardedReady() {
    return Until([] { return IronSourceSdk::Get().IsRewardedVideoAvailable(); });
  }
};

TEST_F(IronSource, InitialisesBothUnitsAndValidatesWithoutWritingTheKey) {
  IronSourceHandler* adapter = Start("main");
  EXPECT_TRUE(adapter->isInitialized);
  EXPECT_EQ(script->CallsTo(AdNetwork::IronSource),
            (std::vector<std::string>{"Init iron-app rewardedvideo interstitial", "ValidateIntegration"}));
  for (const auto& line : world.logs()) EXPECT_EQ(line.text.find("iron-app"), std::string::npos) << line.text;
}

struct InterstitialRow {
  const char* thread;
  bool online;
  bool firstLoadFails;
  std::vector<std::string> sdkCalls;  // after Init and ValidateIntegration
  ADS slot;
  int loadedLines;
  int failedLines;
  int standInAsked;
};

TEST_F(IronSource, InterstitialLoadsOrFailsOverToTheNextNetwork) {
  const InterstitialRow rows[] = {
      {"main", true, false, {"LoadInterstitial"}, ADS::IRONSOURCE, 1, 0, 0},
      {"worker", true, false, {"LoadInterstitial"}, ADS::IRONSOURCE, 1, 0, 0},
      {"worker", true, true, {"LoadInterstitial"}, StandIn::kValue, 0, 1, 1},
      // Offline the request is ignored and the slot waits.
      {"main", false, false, {}, ADS::LOADING, 0, 0, 0},
  };
  for (const InterstitialRow& row : rows) {
    SCOPED_TRACE(std::string(row.thread) + (row.online ? " online" : " offline") +
                 (row.firstLoadFails ? " failing" : ""));
    Restart();
    IronSourceHandler* adapter = Start(row.thread);
    Lists({ADS::IRONSOURCE, StandIn::kValue}, {});
    hub->isInternetAvailable = row.online;
    if (row.firstLoadFails)
      script->ForceLoad(AdNetwork::IronSource, AdKind::Interstitial, {AdLoadAnswer::Result::NoFill, "No fill"});
    hub->RequestInterstitial();
    Settle();
    std::vector<std::string> calls = script->CallsTo(AdNetwork::IronSource);
    calls.erase(calls.begin(), calls.begin() + 2);
    EXPECT_EQ(calls, row.sdkCalls);
    EXPECT_EQ(hub->LoadedAd, row.slot);
    EXPECT_EQ(Lines("IronSource Request Loaded"), row.loadedLines);
    EXPECT_EQ(Lines("IronSource Request Failed"), row.failedLines);
    EXPECT_EQ(standIn->interstitialRequests, row.standInAsked);
    EXPECT_EQ(LinesOffMain("IronSource"), 0);
    if (row.slot == ADS::IRONSOURCE) {
      // Already loaded: a second cycle is answered without the SDK.
      ASSERT_TRUE(adapter->IsInterstitialLoaded());
      hub->LoadedAd = ADS::NONE;
      hub->RequestInterstitial();
      EXPECT_EQ(hub->LoadedAd, ADS::IRONSOURCE);
      EXPECT_EQ(Lines("Ironsource interstial loaded"), 1);
      EXPECT_EQ(script->CallsTo(AdNetwork::IronSource).size(), 3u);
    }
  }
}

TEST_F(IronSource, ARewardedRequestIsDecidedAtOnceByTheSdksAvailability) {
  Start("main");
  Lists({}, {ADS::IRONSOURCE, StandIn::kValue});
  // Before the SDK has fetched a video: failed inside the request, so the next network is asked.
  ASSERT_FALSE(IronSourceSdk::Get().IsRewardedVideoAvailable());
  hub->RequestRewardedVideoAd();
  EXPECT_EQ(Lines("Ironsource Rewarded Ad Failed"), 1);
  EXPECT_EQ(hub->LoadedRewardedAd, StandIn::kValue);
  ASSERT_TRUE(RewardedReady());
  hub->LoadedRewardedAd = ADS::NONE;
  hub->RequestRewardedVideoAd(0);
  EXPECT_EQ(Lines("Ironsource Rewarded Ad Loaded"), 1);
  EXPECT_EQ(hub->LoadedRewardedAd, ADS::IRONSOURCE);
  EXPECT_EQ(standIn->rewardedRequests, 1);
}

struct OutcomeRow {
  const char* thread;
  AdViewEnd end;
  size_t rewards;  // reward reports reaching the bridge
  int coins;
};

TEST_F(IronSource, AVideoClosedAfterTheRewardEarnsItOnceAndClosedWithoutItIsClosedEarly) {
  const OutcomeRow rows[] = {
      {"main", AdViewEnd::Completed, 1, 1500},  {"worker", AdViewEnd::Completed, 1, 1500},
      {"main", AdViewEnd::ClosedEarly, 0, 500}, {"worker", AdViewEnd::ClosedEarly, 0, 500},
      {"worker", AdViewEnd::Skipped, 0, 500},
  };
  for (const OutcomeRow& row : rows) {
    SCOPED_TRACE(std::string(row.thread) + " " + std::to_string(static_cast<int>(row.end)));
    Restart();
    IronSourceHandler* adapter = Start(row.thread);
    Lists({}, {ADS::IRONSOURCE});
    engine::PlayerPrefs::SetInt("Coins", 500);
    ASSERT_TRUE(RewardedReady());
    hub->RequestRewardedVideoAd();
    ASSERT_EQ(hub->LoadedRewardedAd, ADS::IRONSOURCE);
    script->ForceShow(AdNetwork::IronSource, AdKind::Rewarded, row.end);
    hub->ShowRewardedVideoAd(RewardType_Quorvex::Coins);
    Settle();
    EXPECT_EQ(Rewards(), row.rewards);
    EXPECT_EQ(Coins(), row.coins);
    EXPECT_FALSE(adapter->isRewardAvailable);
    // Either outcome starts exactly one new cycle.
    EXPECT_EQ(RewardedRequests(), 2u);
    EXPECT_EQ(LinesOffMain("On Rewarded Video Finished"), 0);
    EXPECT_EQ(LinesOffMain("Ironsource"), 0);
  }
}

TEST_F(IronSource, TheRewardIsKeptUntilTheCloseThatFollowsIt) {
  IronSourceHandler* adapter = Start("main");
  Lists({}, {StandIn::kValue});
  IronSourceSdk& sdk = IronSourceSdk::Get();
  // The SDK's own order, fired here: the reward first, the close later; then a close alone.
  sdk.RewardedVideoAdRewardedEvent.Fire("DefaultRewardedVideo");
  Settle();
  EXPECT_TRUE(adapter->isRewardAvailable);
  EXPECT_EQ(Rewards(), 0u);
  sdk.RewardedVideoAdClosedEvent.Fire();
  Settle();
  EXPECT_EQ(Rewards(), 1u);
  EXPECT_EQ(RewardedRequests(), 1u);
  hub->LoadedRewardedAd = ADS::NONE;  // shown
  sdk.RewardedVideoAdClosedEvent.Fire();
  Settle();
  EXPECT_EQ(Rewards(), 1u);
  EXPECT_EQ(standIn->rewardedRequests, 2);  // the close alone started a new cycle too
}

TEST_F(IronSource, ThePauseIsForwarded) {
  Start("worker");
  world.engine().NotifyPause(true);
  world.engine().NotifyPause(false);
  const std::vector<std::string> calls = script->CallsTo(AdNetwork::IronSource);
  EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
            (std::vector<std::string>{"OnApplicationPause true", "OnApplicationPause false"}));
}

TEST_F(IronSource, AnEventHandedOverJustBeforeTheAdapterGoesIsDropped) {
  IronSourceHandler* adapter = Start("main");
  hub->LoadedAd = ADS::LOADING;  // asked, with no answer of the SDK's own coming
  // After this frame's dispatcher pass: the event waits for the next pass, the adapter goes at
  // this frame's end.
  adapter_testing::AtLateStep::Run([adapter] {
    IronSourceSdk::Get().InterstitialAdReadyEvent.Fire();
    engine::Destroy(adapter);
  });
  Settle();
  EXPECT_EQ(ads::AdNetwork::For(ADS::IRONSOURCE), nullptr);
  EXPECT_EQ(Lines("IronSource Request Loaded"), 0);
  EXPECT_EQ(hub->LoadedAd, ADS::LOADING);
}

}  // namespace
