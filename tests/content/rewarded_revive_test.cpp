// The revive end to end, headless: a hub with the real adapters over the sandbox networks as the
// packed settings make them, a real ride that crashes into the rail, WATCH on the offer, a video
// the headless viewer watches to the end, and the ride going on from where it crashed.

#include <gtest/gtest.h>

#include "accounts/game_data_handler.h"
#include "ads/app_lovin_ads_handler.h"
#include "ads/bridge_manager_quorvex.h"
#include "ads/facebook_ads_handler.h"
#include "ads/iron_source_handler.h"
#include "engine/core/time.h"
#include "framework/main_thread.h"
#include "framework/plugin_manager.h"
#include "framework/server_data_handler.h"
#include "platform/ad_sandbox.h"
#include "platform/ad_screen.h"
#include "ride/ride_stats.h"
#include "ride_scene_fixture.h"

namespace content_test {
namespace {

using framework::ADS;
using framework::PluginManager;
using framework::RewardType_Quorvex;

class RewardedRevive : public RideScene {
 protected:
  // The start scene's hub as far as rewarded videos go: online, three networks to ask in order.
  PluginManager* Hub() {
    GameObject* object = GameObject::Create("PluginManager");
    auto* hub = object->AddComponent<PluginManager>();
    auto* data = object->AddComponent<framework::ServerDataHandler>();
    object->AddComponent<framework::MainThread>();
    object->AddComponent<accounts::GameDataHandler>();
    object->AddComponent<ads::BridgeManager_Quorvex>();
    auto* iron = object->AddComponent<ads::IronSourceHandler>();
    iron->App_ID = "iron-app";
    auto* facebook = object->AddComponent<ads::FacebookAdsHandler>();
    facebook->interstitial_placement_id = "fb-i";
    facebook->rewarded_placement_id = "fb-r";
    object->AddComponent<ads::AppLovinAdsHandler>()->SDK_KEY = "lovin-key";
    data->BaseData = framework::BaseData{};
    data->BaseData->RewardedAdsShowingType = framework::ADSHOWINGTYPE::NORMAL;
    data->BaseData->RewardVideoAds = std::vector<ADS>{ADS::IRONSOURCE, ADS::FACEBOOK, ADS::APPLOVIN};
    hub->isInternetAvailable = true;
    world.Step();
    iron->Initialize();
    facebook->Initialize();
    return hub;
  }
};

TEST_F(RewardedRevive, ACrashWatchedThroughAVideoRidesOnFromTheCrash) {
  platform::AdSandbox::SetSeed(11);
  ride::RideStats::Reset();
  PluginManager* hub = Hub();
  Load({.coins = 500});
  hub->RequestRewardedVideoAd();
  world.StepSeconds(3.0);
  ASSERT_GT(Speed(), 30.0f);
  ASSERT_GT(SecondsUntil([&] { return hub->LoadedRewardedAd <= ADS::APPLOVIN; }, 10.0), -1.0)
      << "no network had a video";

  ASSERT_TRUE(Press("SteerRight"));
  ASSERT_GT(SecondsUntil([&] { return !Controller()->enabled(); }, 6.0), 0.0);
  Lift("SteerRight");
  const float crashedAt = BikeAt().z;
  ASSERT_TRUE(Shown("SaveMe"));

  const size_t requestsBefore = hub->adJournal.requests().size();
  ASSERT_TRUE(Click("WatchButton"));
  world.Step();
  const platform::AdScreen* screen = platform::AdSandbox::Get().screen();
  ASSERT_NE(screen, nullptr) << "the video is on screen";
  EXPECT_TRUE(Shown("SaveMe")) << "the offer waits behind the video";

  // The viewer watches to the end and closes the end card; the revive follows.
  const double revivedAfter = SecondsUntil([&] { return Controller()->enabled(); }, 30.0);
  ASSERT_GT(revivedAfter, 0.0);
  // Every network's packed video runs ten seconds or more.
  EXPECT_GE(revivedAfter, 10.0);
  EXPECT_EQ(platform::AdSandbox::Get().screen(), nullptr);
  EXPECT_FALSE(Shown("SaveMe"));
  EXPECT_FALSE(Shown("FinishMenu"));
  EXPECT_EQ(ride::RideStats::Get().revives, 1);
  EXPECT_EQ(hub->RewardPlacement, RewardType_Quorvex::None);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  ASSERT_EQ(hub->adJournal.rewards().size(), 1u);
  EXPECT_EQ(hub->adJournal.rewards()[0].placement, RewardType_Quorvex::WatchToResume);
  EXPECT_NEAR(BikeAt().x, 0.0f, 0.5f);
  EXPECT_NEAR(BikeAt().z, crashedAt, 5.0f);

  // On the road again, and the next video is on its way.
  world.StepSeconds(3.0);
  EXPECT_GT(Speed(), 20.0f);
  EXPECT_GT(BikeAt().z, crashedAt + 20.0f);
  EXPECT_TRUE(world.HasLog("On Rewarded Video Finished:::WatchToResume"));
  EXPECT_GT(hub->adJournal.requests().size(), requestsBefore);
}

}  // namespace
}  // namespace content_test
