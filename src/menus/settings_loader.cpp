/*
 * Shows and applies the stored music state at start; later taps go through a coroutine that stores
 * the toggle and applies it to the source.
 */
#include "menus/settings_loader.h"

#include "engine/render/camera.h"
#include "menus/pref_keys.h"
#include "menus/music_switch.h"

namespace menus {

void SettingsLoader::Start() {
  if (engine::Camera* camera = engine::Camera::main()) camera->SetAspect(16.0f / 9.0f);
  const bool on = StoredMusicOn();
  if (musicToggle) musicToggle->SetIsOnWithoutNotify(on);
  ApplyMusic(musicSource.get(), on);
  if (musicSource) musicSource->SetVolume(keys::MusicVolume.Get());
}

void SettingsLoader::toggleMusic() {
  // Drops the wait of an earlier tap, so several taps in one frame store and apply once.
  StopCoroutine(pending_);
  pending_ = StartCoroutine(chekcMusic());
}

engine::Coroutine SettingsLoader::chekcMusic() {
  co_await engine::WaitForEndOfFrame{};
  // Without a toggle this counts as off.
  const bool on = musicToggle && musicToggle->isOn();
  keys::Music.Set(on);
  ApplyMusic(musicSource.get(), on);
}

}  // namespace menus
