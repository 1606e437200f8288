#include "content/scene_registry.h"

#include "content/level1_scene.h"
#include "content/showcase_scene.h"
#include "engine/core/scene_manager.h"

namespace content {

void RegisterScenes() {
  // The game's scenes join this list as they are built; until then the window opens on a showcase.
  RegisterShowcaseScene(0);
  RegisterLevel1Scene(1);
}

}  // namespace content
