#include "ads/iron_source_handler.h"

#include "engine/core/log.h"

namespace ads {

void IronSourceHandler::Initialize() { engine::Log::Info("IronSourceHandler Initialize"); }

}  // namespace ads
