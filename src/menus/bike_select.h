#pragma once
// The garage's bike browser: one bike at a time in the showroom, with its name, price and lock,
// arrows through the ten bikes, a buy button for locked bikes and the way on for owned ones. The
// bike to ride is stored under "CurrentBike"; a locked bike on show leaves it at the last owned
// bike that was shown. The price label reads "OWNED" (in the player's language) on an owned bike.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"

namespace menus {

class MainMenu;
class UITextObserver;

class BikeSelect : public engine::Component {
 public:
  // The arrows cover bikes 0 to kLastBike.
  static constexpr int kLastBike = 9;

  engine::Ref<engine::GameObject> RightBtnObj;
  engine::Ref<engine::GameObject> LeftBtnObj;
  int index = 0;
  std::vector<std::string> BikeNameString;
  engine::Ref<engine::ui::Text> BikeNameTxt;
  std::vector<engine::Ref<engine::GameObject>> selectionIcons;
  std::vector<engine::Ref<engine::GameObject>> locks;
  engine::Ref<MainMenu> mainMenu;
  // Showroom models, each tagged "Player"; the model on show is the one object with that tag.
  std::vector<engine::Prefab> bikes;
  engine::Ref<engine::Transform> spawnPoint;
  engine::Ref<engine::GameObject> buyButton;
  engine::Ref<engine::GameObject> BuyBg;
  int currentID = 0;
  std::vector<int> bikePrices;
  engine::Ref<engine::ui::Text> currentBikePrice;
  engine::Ref<engine::GameObject> nextBtn;

  void Start() override;

  void RightBtn();
  void LeftBtn();
  void SelectBike(int id);
  void BuyCurrentBike();
  void UpdateSelection(int id);

 private:
  void ShowOffer(bool owned);
  void ShowPrice(int id);
  void ShowModel();
  std::string NameOf(int id) const;

  // Keeps "OWNED" on the price label in the current language while an owned bike is shown.
  engine::Ref<UITextObserver> owned_;
};

}  // namespace menus
