#include "ads/engine_ads_handler_quorvex.h"

#include "engine/core/log.h"
#include "framework/plugin_manager.h"

namespace ads {

void EngineAdsHandler_Quorvex::Initialize() {
  engine::Log::Info("EngineAdsHandler_Quorvex Initialize");
  isIntialized = true;
}

void EngineAdsHandler_Quorvex::RequestInterstitialAd() {
  engine::Log::Error("EngineAds Request Failed");
  if (framework::PluginManager::Instance) framework::PluginManager::Instance->RequestNextInterstitial();
}

void EngineAdsHandler_Quorvex::RequestRewardedAd() {
  engine::Log::Error("EngineAds Rewarded Video Request Failed");
  if (framework::PluginManager::Instance) framework::PluginManager::Instance->RequestNextRewardedVideoAd();
}

}  // namespace ads
