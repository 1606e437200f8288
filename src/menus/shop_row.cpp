/*
 * Bounds-checked helpers for the garage's rows and the purchase they share. PriceAt gives -1 for a
 * missing entry, which Buy refuses, so an index out of range cannot be bought.
 */
#include "menus/shop_row.h"

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/overlay/overlay.h"
#include "menus/main_menu.h"

namespace menus {

namespace {

// The sign is tested before the cast, which would turn -1 into a huge number.
bool InRange(size_t size, int index) { return index >= 0 && static_cast<size_t>(index) < size; }

}  // namespace

void SetShown(const std::vector<engine::Ref<engine::GameObject>>& objects, int index, bool shown) {
  if (InRange(objects.size(), index)) SetShown(objects[static_cast<size_t>(index)], shown);
}

// An index outside the list leaves every icon hidden.
void Highlight(const std::vector<engine::Ref<engine::GameObject>>& icons, int index) {
  for (const auto& icon : icons) SetShown(icon, false);
  SetShown(icons, index, true);
}

std::string CoinsAsText() { return std::to_string(keys::Coins.Get()); }

bool Buy(const keys::MarkerKey& owned, int price, const engine::Ref<MainMenu>& mainMenu) {
  if (owned.IsOn()) return false;
  // Zero passes as a free item; only a negative price is refused.
  if (price < 0) {
    engine::Log::Error("\"" + owned.name + "\" has no price, it is not for sale");
    return false;
  }
  const int coins = keys::Coins.Get();
  if (coins < price) {
    // Said, not silent: the overlay shows it in the player's language.
    engine::Overlay::Get().ShowToast(kNotEnoughCoins);
    return false;
  }
  owned.Set(true);
  // With 500 coins and a price of 300, 200 are stored, and the label below reads that new balance.
  keys::Coins.Set(engine::SaturatingAdd(coins, -price));
  if (mainMenu) SetText(mainMenu->totalCoins, CoinsAsText());
  return true;
}

int PriceAt(const std::vector<int>& prices, int index) {
  return InRange(prices.size(), index) ? prices[static_cast<size_t>(index)] : -1;
}

}  // namespace menus
