#pragma once
// The garage's level screen: a row of levels with highlight, lock, price and buy button each, and
// the coin balance. Choosing an owned level starts its ride scene "Level" + (index + 1) behind a
// progress bar; buying a level only unlocks it.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace menus {

class MainMenu;

class LevelSelect : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> selectionIcons;
  // One per level: the number of levels.
  std::vector<engine::Ref<engine::GameObject>> locks;
  engine::Ref<MainMenu> mainMenu;
  int currentID = 0;
  std::vector<int> levelPrices;
  std::vector<engine::Ref<engine::ui::Text>> levelPriceTexts;
  std::vector<engine::Ref<engine::GameObject>> BuyBtns;
  engine::Ref<engine::GameObject> Loading;
  engine::Ref<engine::ui::Text> CoinsText;
  engine::Ref<engine::GameObject> LoadingScene;
  // Progress of the ride scene's load, 0 to 100.
  engine::Ref<engine::ui::Slider> LoadingBar;

  void Start() override;

  void SelectLevel(int id);
  void BuySelectedLevel(int n);
  void StartLevel();
  void UpdateSelection(int id);
  engine::Coroutine LevelCoroutine(std::string levelName);

 private:
  bool IsLevel(int id) const;

  engine::CoroutineHandle load_;
};

}  // namespace menus
