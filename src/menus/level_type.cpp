/*
 * Runs the drive-type row: selecting, buying and confirming. SelectItem highlights the item and
 * passes it to SelectDriveType, which lets only owned items through to the next screen.
 * BuySelectedItem goes through the same selection, then unlocks the item and stays on this screen,
 * so a further selection is needed to confirm it. Three values are kept apart: currentID is the
 * highlighted item, CurrentDriveType the last one owned and chosen, and SelectedDriveType the one
 * confirmed.
 */
#include "menus/level_type.h"

#include <string>

#include "engine/core/log.h"
#include "menus/main_menu.h"
#include "menus/pref_keys.h"
#include "menus/shop_row.h"

namespace menus {

void LevelType::Start() {
  SetText(CoinsText, CoinsAsText());
  currentID = keys::CurrentDriveType.Get();
  if (!IsDriveType(currentID)) {
    engine::Log::Error("LevelType: stored drive type " + std::to_string(currentID) +
                       " does not exist, showing drive type 0");
    currentID = 0;
  }
  mainMenu = engine::FindObjectOfType<MainMenu>();
  for (size_t i = 0; i < locks.size(); ++i) {
    const int item = static_cast<int>(i);
    const bool owned = keys::DriveType(item).IsOn();
    SetShown(locks[i], !owned);
    // Only a locked item can be bought; an owned one offers nothing to press.
    SetShown(buyBtns, item, !owned);
    if (i < itemPriceTexts.size()) SetText(itemPriceTexts[i], std::to_string(PriceAt(itemPrices, item)));
  }
  UpdateSelection(currentID);
}

void LevelType::SelectItem(int id) {
  if (!IsDriveType(id)) {
    engine::Log::Error("LevelType: there is no drive type " + std::to_string(id));
    return;
  }
  currentID = id;
  UpdateSelection(id);
  const bool owned = keys::DriveType(currentID).IsOn();
  if (owned) keys::CurrentDriveType.Set(currentID);
  SetShown(buyBtns, currentID, !owned);
  SelectDriveType();
}

void LevelType::BuySelectedItem(int n) {
  // Sets currentID for the purchase below. An n outside the row leaves currentID unchanged, which
  // is why IsDriveType guards the purchase too.
  SelectItem(n);
  // An owned drive type has just been confirmed by the selection; a purchase only unlocks.
  if (IsDriveType(n) && Buy(keys::DriveType(currentID), PriceAt(itemPrices, currentID), mainMenu)) {
    SetShown(locks, currentID, false);
    // Makes the new item the one highlighted at the next Start, though SelectedDriveType still
    // waits for the confirmation.
    keys::CurrentDriveType.Set(currentID);
    SetShown(buyBtns, currentID, false);
  }
  SetText(CoinsText, CoinsAsText());
}

void LevelType::SelectDriveType() {
  // A locked item stops here with its highlight and buy button showing, and the screen stays open.
  if (!keys::DriveType(currentID).IsOn()) return;
  keys::SelectedDriveType.Set(currentID);
  keys::CurrentDriveType.Set(currentID);
  SetShown(nextMenu, true);
  gameObject()->SetActive(false);
}

void LevelType::UpdateSelection(int id) { Highlight(selectionIcons, id); }

bool LevelType::IsDriveType(int id) const { return id >= 0 && static_cast<size_t>(id) < locks.size(); }

}  // namespace menus
