/*
 * Shows the stored options at start and writes each one back from its own handler. Resolution and
 * quality arrive as numbers and are echoed as text labels, while sliders and toggles are read from
 * the controls themselves. Controls that are not set are skipped.
 */
#include "menus/settings_menu.h"

#include "engine/render/quality_settings.h"
#include "menus/pref_keys.h"

namespace menus {

void SettingsMenu::Start() {
  if (showDistance) showDistance->SetIsOnWithoutNotify(keys::ShowDistance.IsOn());
  if (coinAudio) coinAudio->SetIsOnWithoutNotify(keys::CoinAudio.IsOn());
  ShowResolution(keys::Resolution.Get());
  ShowQuality(keys::Quality.Get());
  if (engineVolume) engineVolume->SetValueWithoutNotify(keys::EngineVolume.Get());
  if (musicVolume) musicVolume->SetValueWithoutNotify(keys::MusicVolume.Get());
}

void SettingsMenu::SetEngineVolume() {
  if (engineVolume) keys::EngineVolume.Set(engineVolume->value());
}

void SettingsMenu::SetMusicVolume() {
  if (musicVolume) keys::MusicVolume.Set(musicVolume->value());
}

void SettingsMenu::SetShowDistance() { StartCoroutine(StoreToggle(keys::ShowDistance, showDistance)); }

void SettingsMenu::SetCoinAudio() { StartCoroutine(StoreToggle(keys::CoinAudio, coinAudio)); }

// Runs on past its caller, so it holds its own copies of key and toggle. The state is read after
// the wait, not when the tap came.
engine::Coroutine SettingsMenu::StoreToggle(keys::MarkerKey key, engine::Ref<engine::ui::Toggle> toggle) {
  co_await engine::WaitForEndOfFrame{};
  if (toggle) key.Set(toggle->isOn());
}

void SettingsMenu::SetResolution(int val) {
  // Only remembered and shown: the picture is scaled into the player's window whatever is chosen.
  keys::Resolution.Set(val);
  ShowResolution(val);
}

void SettingsMenu::SetQualityLevel(int val) {
  keys::Quality.Set(val);
  ShowQuality(val);
  // True includes the expensive changes, so the chosen level takes full effect at once.
  engine::QualitySettings::SetQualityLevel(val, true);
}

void SettingsMenu::ShowResolution(int value) {
  // Any other value gives no label and leaves the text as it was.
  const char* label = value == 0 ? "500" : value == 1 ? "720P" : value == 2 ? "1080P" : nullptr;
  if (label && currentResolution) currentResolution->text = label;
}

void SettingsMenu::ShowQuality(int value) {
  // Only levels 0, 3 and 5 have a name; choosing 4, for example, is stored and applied but keeps
  // the previous label.
  const char* label = value == 0 ? "Low" : value == 3 ? "Medium" : value == 5 ? "High" : nullptr;
  if (label && currentQuality) currentQuality->text = label;
}

}  // namespace menus
