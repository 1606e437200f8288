#include "content/scene_registry.h"

#include "engine/core/scene_manager.h"

namespace content {

void RegisterScenes() {
  // The game's scenes join this list as they are built; until then the first scene is empty.
  engine::SceneManager::Register("Empty", 0, [](engine::SceneStages&) {});
}

}  // namespace content
