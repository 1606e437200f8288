#pragma once
// Freezes and resumes the ride, leads to a retry, the garage or the title menu, and holds the ride's
// control settings (steering speed, steer mode, throttle mode, keyboard mode). It sits on the
// ride's InputSystem object and applies every settings change to it at once.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace menus {
class LoadScript;
}

namespace ride {

class CameraShake;

class PauseMenu : public engine::Component {
 public:
  engine::Ref<engine::GameObject> pauseMenu;
  engine::Ref<menus::LoadScript> SceneLoading;
  engine::Ref<engine::GameObject> LoadingScreen;
  // The scene Exit loads.
  std::string garageName = "Garage";
  // When set, Pause does nothing: the ride sets it while it is crashed and once it is over.
  bool isFinished = false;
  engine::Ref<engine::ui::Slider> steerSpeed;
  engine::Ref<engine::ui::Text> steerValueText;
  // Entries in the order of ThrottleMode and SteerMode: an entry's index is the mode's value.
  engine::Ref<engine::ui::Dropdown> throttleMode;
  engine::Ref<engine::ui::Dropdown> steerMode;
  engine::Ref<engine::ui::Toggle> useKeyboard;
  // Found at the end of the first frame.
  engine::Ref<CameraShake> camShake;

  void Pause();
  void Resume();
  void Retry();
  void Exit();
  void MainMenuBtn();
  void SetTrue(engine::GameObject* temp);
  void SetFalse(engine::GameObject* temp);
  // The settings controls call these after their value changed.
  void SetSteerSpeed();
  void SelectSteerMode();
  void SelectThrottleMode();
  void SetUseKeyboard();

  void Start() override;
  void Update() override;

 private:
  engine::Coroutine FindCameraShake();
  engine::Coroutine ApplyKeyboardAtEndOfFrame();
  void ShowSteerSpeed();
  // Normal speed, the loading overlay, then the load with its progress bar.
  void LoadThroughLoader(const std::string& sceneName);
};

}  // namespace ride
