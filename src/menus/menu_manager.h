#pragma once
// The title menu: preloads the framework's ads, switches between its panels and starts the garage
// load behind the loading screen.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "menus/load_script.h"

namespace menus {

class MenuManager : public engine::Component {
 public:
  engine::Ref<engine::GameObject> MainMenu;
  engine::Ref<engine::GameObject> Settings;
  engine::Ref<engine::GameObject> Menu2;
  // Shown while the garage loads.
  engine::Ref<engine::GameObject> LoadingScreen;
  engine::Ref<LoadScript> LoadingScript;

  void Start() override;

  void Play();
  void OpenSettings();
  // The settings panel's way back.
  void CloseSettings();
  void OpenMenu2();
  void CloseMenu2();
};

}  // namespace menus
