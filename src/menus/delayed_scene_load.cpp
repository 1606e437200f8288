/*
 * Start launches a coroutine that waits out the delay, then requests the scene by name.
 */
#include "menus/delayed_scene_load.h"

#include "engine/core/scene_manager.h"

namespace menus {

void DelayedSceneLoad::Start() { StartCoroutine(LoadAfterDelay()); }

engine::Coroutine DelayedSceneLoad::LoadAfterDelay() {
  co_await engine::WaitForSeconds{delay};
  engine::SceneManager::LoadSceneAsync(sceneName);
}

}  // namespace menus
