/*
 * Hands the configured frame rate to the engine on awaking.
 */
#include "menus/target_frame_rate.h"

#include "engine/core/time.h"

namespace menus {

void TargetFrameRate::Awake() { engine::Time::SetTargetFrameRate(FrameRate); }

}  // namespace menus
