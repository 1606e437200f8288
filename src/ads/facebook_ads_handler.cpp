#include "ads/facebook_ads_handler.h"

#include "engine/core/log.h"
#include "framework/plugin_manager.h"

namespace ads {

void FacebookAdsHandler::Initialize() {
  engine::Log::Info("FacebookAdsHandler Initialize");
  isInitialized = true;
}

void FacebookAdsHandler::RequestInterstitialAd() {}

void FacebookAdsHandler::RequestRewardedAd() {}

}  // namespace ads
