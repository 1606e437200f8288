#pragma once
// Lets a menu button reach the framework by name: rate, more games, the two intent shares and the
// free-coin videos. One sits on each screen that has such buttons; every button passes its name.

#include <string>

#include "engine/core/component.h"

namespace framework {

class AllButtonActions : public engine::Component {
 public:
  // The subject and text of the intent shares: the game's title and its store page. Set from the
  // deployment at start-up.
  static inline std::string subject;
  static inline std::string body;

  // "FreeCoins", "DoubleCoins", "FShare", "NormalShare", "Rate", "MoreGames"; any other name does
  // nothing.
  void ButtonActions(const std::string& clickedbutton);

 private:
  static void IntentShare(const std::string& package);
};

}  // namespace framework
