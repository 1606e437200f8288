#pragma once
// Scene loading with a progress bar: the title menu's play button and the pause menu start their
// loads here so the player sees the bar fill instead of a frozen frame.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/slider.h"

namespace menus {

class LoadScript : public engine::Component {
 public:
  // Shown for the whole load, hidden once the new scene is active.
  engine::Ref<engine::GameObject> LoadingScene;
  // Shows the load progress from 0 to 100.
  engine::Ref<engine::ui::Slider> LoadingBar;
  // Shown when the garage load starts.
  engine::Ref<engine::GameObject> Loading;

  // Shows Loading, then loads "Garage" with progress.
  void Startloading();
  // Loads the named scene with progress.
  void InGameLoad(const std::string& SceneName);
  // The load itself; start it on this component: loadScript->StartCoroutine(loadScript->LevelCoroutine(name)).
  engine::Coroutine LevelCoroutine(std::string levelName);
};

}  // namespace menus
