#pragma once
// The garage's common screen logic: it captures the device's screen size once, seeds the stored
// defaults on the first run, shows the coin balance, and gives the garage's buttons panel
// navigation, scene changes and store links.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/text.h"

namespace menus {

class MainMenu : public engine::Component {
 public:
  // Coin balance label.
  engine::Ref<engine::ui::Text> totalCoins;
  // Coins granted once, on the first run.
  int startingScore = 0;

  void Start() override;

  void SetTrue(engine::GameObject* target);
  void SetFalse(engine::GameObject* target);
  void ToggleObject(engine::GameObject* target);
  // Loads at once, without a progress bar.
  void LoadLevel(const std::string& name);
  // Back to the title menu.
  void Exit();
  // The store page of an app, respectively of a developer.
  void OpenAPP(const std::string& packageName);
  void OpenDeveloper(const std::string& packageName);
};

}  // namespace menus
