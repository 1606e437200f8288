/*
 * Fills the panel's controls from the stored keys at start, then writes a control's value back
 * when its handler runs. Sliders and dropdowns are stored at once, toggles through a coroutine.
 * The quality choice also goes to the renderer, and the two control modes to an input component on
 * the same object. A control that is not set is skipped.
 */
#include "menus/my_settings/settings.h"

#include "engine/render/quality_settings.h"
#include "menus/pref_keys.h"
#include "ride/input_system.h"

namespace menus::MySettings {

// Values are set without notifying, so showing what is stored does not run the handlers that store
// it.
void Settings::Start() {
  if (Effect) Effect->SetIsOnWithoutNotify(keys::Effect.IsOn());
  if (camVibrate) camVibrate->SetIsOnWithoutNotify(keys::Vibrate.IsOn());
  // Until a quality is chosen the dropdown shows the level the game is drawn with, not level 0.
  if (qualityDrop) {
    qualityDrop->SetValueWithoutNotify(keys::Quality.Exists() ? keys::Quality.Get() : engine::QualitySettings::GetQualityLevel());
  }
  if (musicVolume) musicVolume->SetValueWithoutNotify(keys::MusicVolume.Get());
  if (fxVolume) fxVolume->SetValueWithoutNotify(keys::FXVolume.Get());
  if (steerMode) steerMode->SetValueWithoutNotify(keys::SteerMode.Get());
  if (throttleMode) throttleMode->SetValueWithoutNotify(keys::ThrottleMode.Get());
}

void Settings::Set_Effect() { StartCoroutine(StoreToggle(keys::Effect, Effect)); }

void Settings::Set_CamVibrate() { StartCoroutine(StoreToggle(keys::Vibrate, camVibrate)); }

// Key and toggle are taken by value because the coroutine resumes after its caller has returned.
// The toggle is read only after the wait, which gives its final state in the frame.
engine::Coroutine Settings::StoreToggle(keys::MarkerKey key, engine::Ref<engine::ui::Toggle> toggle) {
  co_await engine::WaitForEndOfFrame{};
  if (toggle) key.Set(toggle->isOn());
}

void Settings::SetQualityLevel() {
  if (!qualityDrop) return;
  keys::Quality.Set(qualityDrop->value());
  // False leaves out the expensive changes such as anti-aliasing; StoredQuality applies the stored
  // level with them when it awakes.
  engine::QualitySettings::SetQualityLevel(qualityDrop->value(), false);
}

void Settings::Set_MusicVolume() {
  if (musicVolume) keys::MusicVolume.Set(musicVolume->value());
}

void Settings::Set_FXVolume() {
  if (fxVolume) keys::FXVolume.Set(fxVolume->value());
}

void Settings::SelectSteerMode() {
  if (!steerMode) return;
  keys::SteerMode.Set(steerMode->value());
  RefreshInput();
}

void Settings::SelectThrottleMode() {
  if (!throttleMode) return;
  keys::ThrottleMode.Set(throttleMode->value());
  RefreshInput();
}

void Settings::RefreshInput() {
  if (auto* input = GetComponent<ride::InputSystem>()) input->UpdateSettings();
}

}  // namespace menus::MySettings
