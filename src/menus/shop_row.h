#pragma once
// What the garage's selection screens share: showing and hiding the row's optional objects, and the
// purchase of one item of a row.

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "menus/pref_keys.h"

namespace menus {

class MainMenu;

using engine::SetShown;
using engine::ui::SetText;

// Entry `index`, if the list has one.
void SetShown(const std::vector<engine::Ref<engine::GameObject>>& objects, int index, bool shown);
// Hides every highlight, then shows highlight `index`.
void Highlight(const std::vector<engine::Ref<engine::GameObject>>& icons, int index);

// The stored coin balance as decimal text.
std::string CoinsAsText();

// What a purchase the coins do not cover says (a toast; its translations are "TOAST_NOT_ENOUGH_COINS").
inline constexpr const char* kNotEnoughCoins = "Not enough coins";

// Buys the item whose ownership mark is `owned` for `price` if it is not owned yet and the coins
// cover it: marks it owned, takes the price from "Coins" and shows the new balance on the garage's
// coin label. Coins short of the price say so with a toast. Returns whether it bought.
bool Buy(const keys::MarkerKey& owned, int price, const engine::Ref<MainMenu>& mainMenu);

// The price of item `index`, or -1 (not for sale) when the list has no such entry.
int PriceAt(const std::vector<int>& prices, int index);

}  // namespace menus
