#include "menus/game_mode.h"

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "menus/pref_keys.h"
#include "menus/shop_row.h"

namespace menus {

void GameMode::Start() {
  // Without notice: showing the stored state is not a change to store.
  if (realisticControl) realisticControl->SetIsOnWithoutNotify(keys::RealisticControl.IsOn());
}

void GameMode::SelectDifficulty(int level) {
  // One load at a time: a double press must not queue the ride twice.
  if (load_ && !load_->isDone()) return;
  keys::Difficulty.Set(level);
  const int id = keys::LevelID.Get();
  if (id < 0 || static_cast<size_t>(id) >= levelNames.size()) {
    engine::Log::Error("GameMode: no ride scene number " + std::to_string(id) + " in the mode list");
    return;
  }
  SetShown(loading, true);
  load_ = engine::SceneManager::LoadSceneAsync(levelNames[static_cast<size_t>(id)]);
}

void GameMode::SetRealisticControl() {
  if (save_.isRunning()) StopCoroutine(save_);
  save_ = StartCoroutine(SaveRealisticControl());
}

engine::Coroutine GameMode::SaveRealisticControl() {
  co_await engine::WaitForEndOfFrame{};
  keys::RealisticControl.Set(realisticControl && realisticControl->isOn());
}

}  // namespace menus
