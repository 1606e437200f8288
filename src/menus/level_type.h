#pragma once
// The garage's drive-type screen: a row of drive types with highlight, lock, price and buy button
// each, and the coin balance. Choosing an owned drive type confirms it for the coming ride
// ("SelectedDriveType") and moves on to the next screen; buying one only unlocks it.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace menus {

class MainMenu;

class LevelType : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> selectionIcons;
  // One per drive type: the number of drive types.
  std::vector<engine::Ref<engine::GameObject>> locks;
  engine::Ref<MainMenu> mainMenu;
  int currentID = 0;
  std::vector<int> itemPrices;
  std::vector<engine::Ref<engine::ui::Text>> itemPriceTexts;
  std::vector<engine::Ref<engine::GameObject>> buyBtns;
  // Shown once a drive type is confirmed.
  engine::Ref<engine::GameObject> nextMenu;
  engine::Ref<engine::ui::Text> CoinsText;

  void Start() override;

  void SelectItem(int id);
  void BuySelectedItem(int n);
  void SelectDriveType();
  void UpdateSelection(int id);

 private:
  bool IsDriveType(int id) const;
};

}  // namespace menus
