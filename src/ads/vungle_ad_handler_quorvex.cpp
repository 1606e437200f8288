#include "ads/vungle_ad_handler_quorvex.h"

#include "engine/core/log.h"

namespace ads {

void VungleAdHandler_Quorvex::Initialize() { engine::Log::Info("VungleAdHandler_Quorvex Initialize"); }

}  // namespace ads
