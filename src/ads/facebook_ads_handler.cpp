#include "ads/facebook_ads_handler.h"

#include "engine/core/log.h"

namespace ads {

void FacebookAdsHandler::Initialize() { engine::Log::Info("FacebookAdsHandler Initialize"); }

}  // namespace ads
