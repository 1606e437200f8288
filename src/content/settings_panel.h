#pragma once
// The settings panel of the title menu and the garage: music, volumes, camera shake, graphics
// quality, steering and throttle modes and the language. Built hidden; the screen shows it from its
// settings button and the panel's back button hides it again.

#include "engine/core/game_object.h"

namespace content {

// Builds the panel under `canvas` (a canvas's root transform), plus the scene's menu music, which
// plays on while the panel is hidden. Also makes sure the translations are loaded.
engine::GameObject* BuildSettingsPanel(engine::Transform* canvas);

}  // namespace content
