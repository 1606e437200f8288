#include "menus/bike_select.h"

#include "engine/core/log.h"
#include "engine/store/player_prefs.h"
#include "menus/localization/ui_text_observer.h"
#include "menus/main_menu.h"
#include "menus/pref_keys.h"
#include "menus/shop_row.h"

namespace menus {

void BikeSelect::Start() {
  // The garage always opens on bike 0, which every player owns.
  keys::Bike(0).Set(true);
  engine::PlayerPrefs::Save();
  keys::CurrentBike.Set(0);
  currentID = keys::CurrentBike.Get();

  mainMenu = engine::FindObjectOfType<MainMenu>();

  for (size_t i = 0; i < locks.size(); ++i) SetShown(locks[i], !keys::Bike(static_cast<int>(i)).IsOn());
  ShowOffer(keys::Bike(currentID).IsOn());
  ShowPrice(currentID);
  SetText(BikeNameTxt, NameOf(currentID));
  ShowModel();
  UpdateSelection(currentID);
}

void BikeSelect::RightBtn() {
  // The arrow hides itself on the last bike; a press that still arrives has nowhere to go.
  if (index >= kLastBike) return;
  index += 1;
  SelectBike(index);
  SetShown(LeftBtnObj, true);
  if (index == kLastBike) SetShown(RightBtnObj, false);
}

void BikeSelect::LeftBtn() {
  if (index <= 0) return;
  index -= 1;
  SelectBike(index);
  SetShown(RightBtnObj, true);
  if (index == 0) SetShown(LeftBtnObj, false);
}

void BikeSelect::SelectBike(int id) {
  if (id < 0 || static_cast<size_t>(id) >= bikes.size()) {
    engine::Log::Error("BikeSelect: there is no bike " + std::to_string(id));
    return;
  }
  currentID = id;
  SetText(BikeNameTxt, NameOf(id));
  ShowPrice(id);
  UpdateSelection(currentID);
  ShowModel();
  const bool owned = keys::Bike(currentID).IsOn();
  if (owned) keys::CurrentBike.Set(currentID);
  ShowOffer(owned);
}

void BikeSelect::BuyCurrentBike() {
  if (!Buy(keys::Bike(currentID), PriceAt(bikePrices, currentID), mainMenu)) return;
  SetShown(locks, currentID, false);
  keys::CurrentBike.Set(currentID);
  // The bike just bought is owned: the way on replaces the offer at once.
  ShowOffer(true);
  ShowPrice(currentID);
}

void BikeSelect::UpdateSelection(int id) { Highlight(selectionIcons, id); }

void BikeSelect::ShowOffer(bool owned) {
  // The offer's background comes and goes with its button, so the next locked bike shows it too.
  SetShown(buyButton, !owned);
  SetShown(BuyBg, !owned);
  SetShown(nextBtn, owned);
}

void BikeSelect::ShowPrice(int id) {
  if (!currentBikePrice) return;
  if (!owned_) {
    owned_ = currentBikePrice->gameObject()->AddComponent<UITextObserver>();
    owned_->key = "OWNED";
    owned_->textHolder = currentBikePrice;
  }
  const bool owned = keys::Bike(id).IsOn();
  // Switched off first, so the price written next is not overwritten by a language change.
  owned_->SetEnabled(false);
  SetText(currentBikePrice, owned ? "OWNED" : std::to_string(PriceAt(bikePrices, id)));
  // On again it is told the current language's text at once.
  owned_->SetEnabled(owned);
}

void BikeSelect::ShowModel() {
  // A model removed earlier this frame is still found until the frame ends; it is already on its way.
  for (engine::GameObject* shown : engine::GameObject::FindGameObjectsWithTag("Player")) {
    if (!shown->isDestroyed()) engine::Destroy(shown);
  }
  if (currentID < 0 || static_cast<size_t>(currentID) >= bikes.size() || !bikes[static_cast<size_t>(currentID)]) {
    return;
  }
  const engine::Prefab& model = bikes[static_cast<size_t>(currentID)];
  if (spawnPoint) {
    // On the turntable, the model turns with it.
    engine::Instantiate(model, spawnPoint->position(), spawnPoint->rotation(), spawnPoint.get());
  } else {
    engine::Instantiate(model);
  }
}

std::string BikeSelect::NameOf(int id) const {
  return id >= 0 && static_cast<size_t>(id) < BikeNameString.size() ? BikeNameString[static_cast<size_t>(id)] : "";
}

}  // namespace menus
