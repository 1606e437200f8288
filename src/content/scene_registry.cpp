#include "content/scene_registry.h"

#include "content/framework_scenes.h"
#include "content/garage_scene.h"
#include "content/level_theme.h"
#include "content/menu_scene.h"
#include "content/ride_level.h"
#include "engine/core/scene_manager.h"

namespace content {

void RegisterScenes() {
  // The framework's start scene and launch-ad screen come first, then the title menu, the game's
  // first scene.
  RegisterStartScene(0);
  RegisterBaseScene(1);
  RegisterMenuScene(2);
  // "Level1", "Level2", "Level3" at build indices 3, 4, 5.
  int index = 3;
  for (const LevelTheme& theme : LevelThemes()) RegisterRideLevel(theme, index++);
  // The garage follows the rides, then the login page and the framework's sample pages.
  RegisterGarageScene(index++);
  RegisterLoginScene(index++);
  RegisterSamplePages(index);
}

}  // namespace content
