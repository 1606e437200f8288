#include "ads/iron_source_handler.h"

#include "engine/core/log.h"
#include "framework/plugin_manager.h"

namespace ads {

void IronSourceHandler::Initialize() {
  engine::Log::Info("IronSourceHandler Initialize");
  isInitialized = true;
}

void IronSourceHandler::RequestInterstitialAd() {}

void IronSourceHandler::RequestRewardedAd() {
  engine::Log::Error("IronSource Rewarded Video Request Failed");
  if (framework::PluginManager::Instance) framework::PluginManager::Instance->RequestNextRewardedVideoAd();
}

}  // namespace ads
