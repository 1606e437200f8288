/*
 * Polls the stored balance each frame and rewrites the text only when the number has changed.
 */
#include "menus/coin_balance.h"

#include <string>

#include "menus/pref_keys.h"

namespace menus {

void CoinBalance::Update() {
  if (!text) return;
  const int coins = keys::Coins.Get();
  if (showing_ && coins == shown_) return;
  shown_ = coins;
  showing_ = true;
  text->text = std::to_string(coins);
}

}  // namespace menus
