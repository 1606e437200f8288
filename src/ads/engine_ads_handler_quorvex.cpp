#include "ads/engine_ads_handler_quorvex.h"

#include "engine/core/log.h"

namespace ads {

void EngineAdsHandler_Quorvex::Initialize() {
  engine::Log::Info("EngineAdsHandler_Quorvex Initialize");
  isIntialized = true;
}

}  // namespace ads
