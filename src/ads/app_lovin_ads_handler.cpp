#include "ads/app_lovin_ads_handler.h"

#include "engine/core/log.h"

namespace ads {

void AppLovinAdsHandler::Initialize() { engine::Log::Info("AppLovinAdsHandler Initialize"); }

}  // namespace ads
