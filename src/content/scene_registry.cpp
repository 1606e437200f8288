#include "content/scene_registry.h"

#include "content/garage_scene.h"
#include "content/level_theme.h"
#include "content/menu_scene.h"
#include "content/ride_level.h"
#include "engine/core/scene_manager.h"

namespace content {

void RegisterScenes() {
  // The title menu is the game's first scene.
  RegisterMenuScene(0);
  // "Level1", "Level2", "Level3" at build indices 1, 2, 3.
  int index = 1;
  for (const LevelTheme& theme : LevelThemes()) RegisterRideLevel(theme, index++);
  // The garage follows the rides.
  RegisterGarageScene(index);
}

}  // namespace content
