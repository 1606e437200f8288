#include "ads/vungle_ad_handler_quorvex.h"

#include "engine/core/log.h"
#include "framework/plugin_manager.h"

namespace ads {

void VungleAdHandler_Quorvex::Initialize() {
  engine::Log::Info("VungleAdHandler_Quorvex Initialize");
  isInitialized = true;
}

void VungleAdHandler_Quorvex::RequestInterstitialAd() {}

void VungleAdHandler_Quorvex::RequestRewardedAd() {}

}  // namespace ads
