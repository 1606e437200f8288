// The mediation policy over networks whose answers the test decides: which network is asked in
// which order under each showing type, how a cycle's start rotates, how chains end, what is shown,
// and what a watched rewarded video grants.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "accounts/game_data_handler.h"
#include "ads/ad_network.h"
#include "ads/bridge_manager_quorvex.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/overlay/overlay.h"
#include "engine/store/player_prefs.h"
#include "framework/main_thread.h"
#include "framework/plugin_manager.h"
#include "framework/server_data_handler.h"
#include "support/test_world.h"

namespace ad_policy_test {
namespace {

using framework::ADS;
using framework::ADSHOWINGTYPE;
using framework::PluginManager;
using framework::RewardType_Quorvex;

// How a test network answers a request.
enum class Answer { Load, FailAtOnce, Later };

const char* Name(ADS a) {
  static const std::map<ADS, const char*> names = {{ADS::ENGINEADS, "ENGINEADS"}, {ADS::ADMOB, "ADMOB"},
                                                   {ADS::VUNGLE, "VUNGLE"},       {ADS::IRONSOURCE, "IRONSOURCE"},
                                                   {ADS::FACEBOOK, "FACEBOOK"},   {ADS::APPLOVIN, "APPLOVIN"}};
  return names.at(a);
}

// A network the test scripts, registered under its value as the real adapter would be.
class TestNetwork : public engine::Component, public ads::AdNetwork {
 public:
  TestNetwork(ADS value, std::vector<std::string>* journal) : value_(value), journal_(journal) {}
  Answer answer = Answer::Load;
  bool ready = true;
  int interstitialShows = 0;
  int rewardedShows = 0;

  void Awake() override { ads::AdNetwork::Register(value_, this); }
  void OnDestroy() override { ads::AdNetwork::Unregister(value_, this); }

  void RequestInterstitialAd() override { Request(false); }
  bool IsInterstitialReady() override { return ready; }
  void ShowInterstitialAd() override { ++interstitialShows; }
  void RequestRewardedAd() override { Request(true); }
  void ShowRewardedAd() override { ++rewardedShows; }

 private:
  void Request(bool rewarded) {
    journal_->push_back(std::string(rewarded ? "R:" : "") + Name(value_));
    PluginManager* hub = PluginManager::Instance.get();
    if (answer == Answer::Load) (rewarded ? hub->LoadedRewardedAd : hub->LoadedAd) = value_;
    if (answer == Answer::FailAtOnce) rewarded ? hub->RequestNextRewardedVideoAd() : hub->RequestNextInterstitial();
  }
  ADS value_;
  std::vector<std::string>* journal_;
};

class Policy : public ::testing::Test {
 protected:
  Policy() {
    engine::GameObject* object = engine::GameObject::Create("PluginManager");
    hub = object->AddComponent<PluginManager>();
    data = object->AddComponent<framework::ServerDataHandler>();
    object->AddComponent<framework::MainThread>();
    object->AddComponent<accounts::GameDataHandler>();
    object->AddComponent<ads::BridgeManager_Quorvex>();
    data->BaseData = framework::BaseData{};
    hub->isInternetAvailable = true;
    PluginManager::RotationInterstitialAdsPreference = -1;
    PluginManager::RotationRewardedAdsPreference = -1;
    world.Step();
  }
  // The interstitial list, each network answering as given.
  void Interstitials(ADSHOWINGTYPE type, std::vector<std::pair<ADS, Answer>> networks, int primaries = 0) {
    data->BaseData->InterstitialAdsShowingType = type;
    data->BaseData->BackupRotationalInterstitialAdsCount = primaries;
    std::vector<ADS> list;
    for (auto [value, answer] : networks) {
      list.push_back(value);
      Network(value).answer = answer;
    }
    data->BaseData->InterstitialAds = list;
  }
  TestNetwork& Network(ADS value) {
    auto it = networks.find(value);
    if (it != networks.end()) return *it->second;
    auto* n = engine::GameObject::Create(Name(value))->AddComponent<TestNetwork>(value, &asked);
    networks[value] = n;
    world.Step();
    return *n;
  }
  // A cycle that loads, shown so the slot is free for the next one; the list position of the
  // network it asked first.
  int LoadedCycle() {
    const size_t before = asked.size();
    hub->RequestInterstitial();
    hub->ShowInterstialAd();
    if (asked.size() == before) return -1;
    const auto& list = *data->BaseData->InterstitialAds;
    for (size_t i = 0; i < list.size(); ++i) {
      if (asked[before] == Name(list[i])) return static_cast<int>(i);
    }
    return -1;
  }

  testing_support::TestWorld world;
  PluginManager* hub = nullptr;
  framework::ServerDataHandler* data = nullptr;
  std::map<ADS, TestNetwork*> networks;
  std::vector<std::string> asked;
};

TEST_F(Policy, NormalWalksPastANetworkThatFailsAtOnceWithinTheOneCall) {
  Interstitials(ADSHOWINGTYPE::NORMAL, {{ADS::ENGINEADS, Answer::FailAtOnce}, {ADS::ADMOB, Answer::Load}});
  hub->RequestInterstitial();
  EXPECT_EQ(asked, (std::vector<std::string>{"ENGINEADS", "ADMOB"}));
  EXPECT_EQ(hub->LoadedAd, ADS::ADMOB);
}

TEST_F(Policy, RotationalCyclesStartOneFurtherEachTimeAndAfterAFallBack) {
  Interstitials(ADSHOWINGTYPE::ROTATIONAL, {{ADS::VUNGLE, Answer::Load}, {ADS::ENGINEADS, Answer::Load},
                                             {ADS::ADMOB, Answer::Load}});
  EXPECT_EQ((std::vector<int>{LoadedCycle(), LoadedCycle(), LoadedCycle(), LoadedCycle()}), (std::vector<int>{0, 1, 2, 0}));
  // This cycle starts at 1, falls back to 2; the next starts after it, at 0.
  Network(ADS::ENGINEADS).answer = Answer::FailAtOnce;
  asked.clear();
  LoadedCycle();
  EXPECT_EQ(asked, (std::vector<std::string>{"ENGINEADS", "ADMOB"}));
  EXPECT_EQ(LoadedCycle(), 0);
}

TEST_F(Policy, BackupRotationalKeepsCyclesOnThePrimariesAndWalksTheWorkedExample) {
  Interstitials(ADSHOWINGTYPE::BACKUP_ROTATIONAL, {{ADS::VUNGLE, Answer::Load}, {ADS::ENGINEADS, Answer::Load},
                                                    {ADS::ADMOB, Answer::Load}, {ADS::FACEBOOK, Answer::Load}},
                2);
  EXPECT_EQ((std::vector<int>{LoadedCycle(), LoadedCycle(), LoadedCycle()}), (std::vector<int>{0, 1, 0}));
  // Now the cycle lands on B; every network fails, answering later, one after the other.
  for (ADS a : {ADS::VUNGLE, ADS::ENGINEADS, ADS::ADMOB, ADS::FACEBOOK}) Network(a).answer = Answer::Later;
  asked.clear();
  hub->RequestInterstitial();
  for (int i = 0; i < 4; ++i) hub->RequestNextInterstitial();
  // A, B, C, D stand for VUNGLE, ENGINEADS, ADMOB, FACEBOOK: B, A, C, D, A.
  EXPECT_EQ(asked, (std::vector<std::string>{"ENGINEADS", "VUNGLE", "ADMOB", "FACEBOOK", "VUNGLE"}));
}

TEST_F(Policy, BackupRotationalWithoutPrimariesStartsAtTheTopAndWalksTheList) {
  Interstitials(ADSHOWINGTYPE::BACKUP_ROTATIONAL,
                {{ADS::VUNGLE, Answer::FailAtOnce}, {ADS::ENGINEADS, Answer::FailAtOnce}, {ADS::ADMOB, Answer::Load}}, 0);
  EXPECT_EQ(LoadedCycle(), 0);
  EXPECT_EQ(asked, (std::vector<std::string>{"VUNGLE", "ENGINEADS", "ADMOB"}));
  asked.clear();
  EXPECT_EQ(LoadedCycle(), 0);
}

TEST_F(Policy, ChainsThatCouldNeverEndEnd) {
  // Every network fails inside the request: one pass, then the slot waits for the next cycle.
  Interstitials(ADSHOWINGTYPE::NORMAL, {{ADS::VUNGLE, Answer::FailAtOnce}, {ADS::ENGINEADS, Answer::FailAtOnce}});
  hub->RequestInterstitial();
  EXPECT_EQ(asked, (std::vector<std::string>{"VUNGLE", "ENGINEADS"}));
  EXPECT_EQ(hub->LoadedAd, ADS::NEWREQUEST);
  // A first entry without an adapter ends at once with the slot free.
  data->BaseData->InterstitialAds = std::vector<ADS>{ADS::QUORVEX, ADS::VUNGLE};
  asked.clear();
  hub->LoadedAd = ADS::NONE;
  hub->RequestInterstitial(1);
  EXPECT_EQ(hub->LoadedAd, ADS::NONE);
  // One in the middle starts the request over at the top.
  data->BaseData->InterstitialAds = std::vector<ADS>{ADS::ADMOB, ADS::QUORVEX};
  Network(ADS::ADMOB).answer = Answer::Load;
  asked.clear();
  hub->LoadedAd = ADS::NONE;
  hub->RequestInterstitial(1);
  EXPECT_EQ(asked, std::vector<std::string>{"ADMOB"});
  EXPECT_EQ(hub->LoadedAd, ADS::ADMOB);
  // An empty list leaves the slot free.
  data->BaseData->InterstitialAds = std::vector<ADS>{};
  hub->LoadedAd = ADS::NONE;
  hub->RequestInterstitial();
  EXPECT_EQ(hub->LoadedAd, ADS::NONE);
}

TEST_F(Policy, ARequestWhileLoadingOrLoadedAndAShowOfAnAdNoLongerReadyChangeNothingWrong) {
  Interstitials(ADSHOWINGTYPE::NORMAL, {{ADS::ADMOB, Answer::Later}});
  hub->RequestInterstitial();
  hub->RequestInterstitial();
  EXPECT_EQ(asked.size(), 1u);
  hub->ShowInterstialAd();
  EXPECT_EQ(hub->LoadedAd, ADS::LOADING);  // a show does not abandon a pending request
  hub->LoadedAd = ADS::ADMOB;
  hub->RequestInterstitial();
  EXPECT_EQ(asked.size(), 1u);
  Network(ADS::ADMOB).ready = false;
  hub->ShowInterstialAd();
  EXPECT_EQ(Network(ADS::ADMOB).interstitialShows, 0);
  EXPECT_EQ(hub->LoadedAd, ADS::NONE);
}

TEST_F(Policy, LevelEndInterstitialsWaitTheirDelayInScaledTimeAndEachShowsOnce) {
  Interstitials(ADSHOWINGTYPE::NORMAL, {{ADS::ADMOB, Answer::Load}});
  data->BaseData->AdsDelay.LevelFailedDelay = 1.0f;
  hub->RequestInterstitial();
  hub->ShowLevelFailedInterstitialAd();
  hub->ShowLevelFailedInterstitialAd();  // a crash, then the pause menu
  engine::Time::SetTimeScale(0.0f);
  world.StepSeconds(3.0);
  EXPECT_EQ(Network(ADS::ADMOB).interstitialShows, 0);
  engine::Time::SetTimeScale(1.0f);
  world.StepSeconds(1.1);
  EXPECT_EQ(Network(ADS::ADMOB).interstitialShows, 1);  // the second step found the slot free
  EXPECT_EQ(hub->LoadedAd, ADS::NONE);
}

TEST_F(Policy, ARewardedShowWithoutAVideoSaysSoAndOfflineSaysThat) {
  data->BaseData->RewardVideoAds = std::vector<ADS>{ADS::VUNGLE};
  Network(ADS::VUNGLE).answer = Answer::Later;
  hub->RequestRewardedVideoAd();
  ASSERT_EQ(hub->LoadedRewardedAd, ADS::LOADING);
  hub->ShowRewardedVideoAd(RewardType_Quorvex::WatchToResume);
  EXPECT_EQ(engine::Overlay::Get().currentToast(), "No Ads please try later...");
  EXPECT_EQ(hub->LoadedRewardedAd, ADS::LOADING);
  EXPECT_EQ(hub->RewardPlacement, RewardType_Quorvex::Revive);  // not stored
  EXPECT_EQ(Network(ADS::VUNGLE).rewardedShows, 0);
  hub->isInternetAvailable = false;
  world.StepSeconds(3.0);
  hub->ShowRewardedVideoAd(RewardType_Quorvex::Coins);
  EXPECT_EQ(engine::Overlay::Get().currentToast(), "Network Not Available");
}

struct RewardCase {
  const char* name;
  RewardType_Quorvex placement;
  bool finished;  // watched to the end; otherwise closed early
  int reports;    // how many times the network reports the reward
  int coinsAfter;
  bool revived;
  const char* toast;
};

class Rewards : public Policy, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(Rewards, GrantWhatTheVideoWasForOnceAndStartTheNextVideo) {
  const RewardCase& c = GetParam();
  engine::PlayerPrefs::SetInt("Coins", 500);
  bool revived = false;
  hub->SetReviveHandler([&] { revived = true; });
  Network(ADS::VUNGLE).answer = Answer::Load;
  data->BaseData->RewardVideoAds = std::vector<ADS>{ADS::VUNGLE};
  hub->RequestRewardedVideoAd();
  ASSERT_EQ(hub->LoadedRewardedAd, ADS::VUNGLE);
  engine::Time::SetTimeScale(0.0f);  // the game paused behind the video
  hub->ShowRewardedVideoAd(c.placement);
  EXPECT_EQ(Network(ADS::VUNGLE).rewardedShows, 1);
  asked.clear();
  for (int i = 0; i < c.reports; ++i) c.finished ? hub->OnRewardedVideoFinished() : hub->OnRewardVideoMiddleClosed();
  world.Step(3);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Coins", 0), c.coinsAfter);
  EXPECT_EQ(revived, c.revived);
  EXPECT_EQ(engine::Overlay::Get().currentToast(), c.toast);
  EXPECT_EQ(engine::Time::timeScale(), c.finished ? 1.0f : 0.0f);
  EXPECT_EQ(asked.front(), "R:VUNGLE");  // the next video is asked for
  if (c.finished) {
    EXPECT_EQ(hub->RewardPlacement, RewardType_Quorvex::None);
  }
  engine::Time::SetTimeScale(1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Rewards,
    ::testing::Values(RewardCase{"Revive", RewardType_Quorvex::WatchToResume, true, 1, 500, true, ""},
                      RewardCase{"FreeCoins", RewardType_Quorvex::Coins, true, 1, 1500, false, "1000 Cash Added Successfully"},
                      RewardCase{"DoubleCoins", RewardType_Quorvex::DoubleReward, true, 1, 2500, false,
                                 "2000 Cash Added Successfully"},
                      RewardCase{"TwoReportsGrantOnce", RewardType_Quorvex::Coins, true, 2, 1500, false,
                                 "1000 Cash Added Successfully"},
                      RewardCase{"HouseAdScreensReviveGrantsNothing", RewardType_Quorvex::Revive, true, 1, 500, false, ""},
                      RewardCase{"ClosedEarly", RewardType_Quorvex::WatchToResume, false, 1, 500, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ad_policy_test
