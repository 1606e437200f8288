/*
 * Runs the level row: selecting, buying and starting a ride. A press goes through SelectLevel,
 * which highlights the level, stores it as CurrentLevel if owned, and hands over to StartLevel,
 * which turns locked levels away. The load then runs in LevelCoroutine, whose handle in load_
 * blocks a second start. Ownership and the chosen level live in the stored keys, while currentID
 * is just the level highlighted, locked or not.
 */
#include "menus/level_select.h"

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "menus/main_menu.h"
#include "menus/pref_keys.h"
#include "menus/shop_row.h"

namespace menus {

void LevelSelect::Start() {
  SetText(CoinsText, CoinsAsText());
  currentID = keys::CurrentLevel.Get();
  // A stored number outside the row falls back to 0 before it is used for the highlight.
  if (!IsLevel(currentID)) {
    engine::Log::Error("LevelSelect: stored level " + std::to_string(currentID) + " does not exist, showing level 0");
    currentID = 0;
  }
  mainMenu = engine::FindObjectOfType<MainMenu>();
  for (size_t i = 0; i < locks.size(); ++i) {
    const int level = static_cast<int>(i);
    const bool owned = keys::Level(level).IsOn();
    SetShown(locks[i], !owned);
    // Only a locked item can be bought; an owned one offers nothing to press.
    SetShown(BuyBtns, level, !owned);
    if (i < levelPriceTexts.size()) SetText(levelPriceTexts[i], std::to_string(PriceAt(levelPrices, level)));
  }
  UpdateSelection(currentID);
}

void LevelSelect::SelectLevel(int id) {
  if (!IsLevel(id)) {
    engine::Log::Error("LevelSelect: there is no level " + std::to_string(id));
    return;
  }
  currentID = id;
  UpdateSelection(id);
  const bool owned = keys::Level(currentID).IsOn();
  // Stored before StartLevel runs, because the scene name is built from CurrentLevel and not from
  // currentID. A locked level leaves the stored choice as it was.
  if (owned) keys::CurrentLevel.Set(currentID);
  SetShown(BuyBtns, currentID, !owned);
  StartLevel();
}

void LevelSelect::BuySelectedLevel(int n) {
  // Selecting first makes n the currentID that the purchase below works on. With an invalid n,
  // currentID keeps its old value, so IsLevel is asked again to keep that other level from being
  // bought.
  SelectLevel(n);
  // An owned level has just been started by the selection; a purchase only unlocks.
  if (IsLevel(n) && Buy(keys::Level(currentID), PriceAt(levelPrices, currentID), mainMenu)) {
    SetShown(locks, currentID, false);
    keys::CurrentLevel.Set(currentID);
    SetShown(BuyBtns, currentID, false);
  }
  SetText(CoinsText, CoinsAsText());
}

void LevelSelect::StartLevel() {
  if (!keys::Level(currentID).IsOn()) return;
  // One load at a time: a second press while the bar fills changes nothing.
  if (load_.isRunning()) return;
  // Levels count from 0 and scene names from 1: stored level 2 loads "Level3".
  const std::string scene = "Level" + std::to_string(keys::CurrentLevel.Get() + 1);
  if (!engine::SceneManager::IsRegistered(scene)) {
    engine::Log::Error("LevelSelect: the ride scene \"" + scene + "\" is not in this build");
    return;
  }
  SetShown(Loading, true);
  load_ = StartCoroutine(LevelCoroutine(scene));
}

void LevelSelect::UpdateSelection(int id) { Highlight(selectionIcons, id); }

engine::Coroutine LevelSelect::LevelCoroutine(std::string levelName) {
  SetShown(LoadingScene, true);
  auto load = engine::SceneManager::LoadSceneAsync(levelName);
  if (!load) co_return;
  load->allowSceneActivation = true;
  while (!load->isDone()) {
    // Progress is a fraction, so 0.5 puts the bar at 50.
    if (LoadingBar) LoadingBar->SetValue(load->progress() * 100.0f);
    co_await engine::WaitForNextFrame{};
  }
  SetShown(LoadingScene, false);
}

bool LevelSelect::IsLevel(int id) const { return id >= 0 && static_cast<size_t>(id) < locks.size(); }

}  // namespace menus
