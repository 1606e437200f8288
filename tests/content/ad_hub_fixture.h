#pragma once
// The start scene's hub as far as rewarded videos go, for the game's screens: online, with the
// real IRONSOURCE, FACEBOOK and APPLOVIN adapters over the sandbox networks (the packed settings
// unless the test writes its own), asked in that order. It stays across scene loads.

#include <vector>

#include "accounts/game_data_handler.h"
#include "ads/app_lovin_ads_handler.h"
#include "ads/bridge_manager_quorvex.h"
#include "ads/facebook_ads_handler.h"
#include "ads/iron_source_handler.h"
#include "engine/core/game_object.h"
#include "framework/main_thread.h"
#include "framework/plugin_manager.h"
#include "framework/server_data_handler.h"
#include "support/test_world.h"

namespace content_test {

inline framework::PluginManager* MakeAdHub(testing_support::TestWorld& world) {
  using framework::ADS;
  engine::GameObject* object = engine::GameObject::Create("PluginManager");
  auto* hub = object->AddComponent<framework::PluginManager>();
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

// A network holds a video.
inline bool VideoLoaded(const framework::PluginManager& hub) {
  return hub.LoadedRewardedAd >= framework::ADS::ENGINEADS && hub.LoadedRewardedAd <= framework::ADS::APPLOVIN;
}

}  // namespace content_test
