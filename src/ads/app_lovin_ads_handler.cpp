#include "ads/app_lovin_ads_handler.h"

#include "engine/core/log.h"
#include "framework/plugin_manager.h"

namespace ads {

void AppLovinAdsHandler::Initialize() {
  engine::Log::Info("AppLovinAdsHandler Initialize");
  isInitialized = true;
}

void AppLovinAdsHandler::RequestInterstitialAd() {}

void AppLovinAdsHandler::RequestRewardedAd() {}

}  // namespace ads
