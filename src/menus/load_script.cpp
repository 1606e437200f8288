#include "menus/load_script.h"

#include "engine/core/scene_manager.h"

namespace menus {

void LoadScript::Startloading() {
  if (Loading) Loading->SetActive(true);
  StartCoroutine(LevelCoroutine("Garage"));
}

void LoadScript::InGameLoad(const std::string& SceneName) { StartCoroutine(LevelCoroutine(SceneName)); }

engine::Coroutine LoadScript::LevelCoroutine(std::string levelName) {
  if (LoadingScene) LoadingScene->SetActive(true);
  const auto operation = engine::SceneManager::LoadSceneAsync(levelName);
  // Without an engine there is nothing to wait for; an unknown scene gives an operation that is over at once.
  while (operation && !operation->isDone()) {
    if (LoadingBar) LoadingBar->SetValue(operation->progress() * 100.0f);
    co_await engine::WaitForNextFrame{};
  }
  if (LoadingScene) LoadingScene->SetActive(false);
}

}  // namespace menus
