#pragma once
// The settings panel of the menus: effects and camera shake, graphics quality, music and effects
// volumes, and the steering and throttle modes, each stored as soon as the player changes it.

#include "engine/core/component.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "menus/pref_keys.h"

namespace menus::MySettings {

class Settings : public engine::Component {
 public:
  engine::Ref<engine::ui::Toggle> Effect;
  engine::Ref<engine::ui::Toggle> camVibrate;
  // Option index = quality level.
  engine::Ref<engine::ui::Dropdown> qualityDrop;
  engine::Ref<engine::ui::Slider> musicVolume;
  engine::Ref<engine::ui::Slider> fxVolume;
  // 0 Auto, 1 Manual.
  engine::Ref<engine::ui::Dropdown> throttleMode;
  // 0 Accelerometer, 1 Buttons, 2 SteeringWheel.
  engine::Ref<engine::ui::Dropdown> steerMode;

  // The toggles are stored at the end of the frame, so several taps in one frame store the last.
  void Set_Effect();
  void Set_CamVibrate();
  void SetQualityLevel();
  void Set_MusicVolume();
  void Set_FXVolume();
  void SelectSteerMode();
  void SelectThrottleMode();

  void Start() override;

 private:
  engine::Coroutine StoreToggle(keys::MarkerKey key, engine::Ref<engine::ui::Toggle> toggle);
  void RefreshInput();
};

}  // namespace menus::MySettings
