/*
 * Keeps toggle, picture, stored mark and music source in step: start sets them from the stored
 * mark, and a tap sets the rest from the toggle at the end of the frame.
 */
#include "menus/settings_script.h"

#include "menus/pref_keys.h"
#include "menus/music_switch.h"

namespace menus {

void SettingsScript::Start() {
  const bool on = StoredMusicOn();
  if (musicToggle) musicToggle->SetIsOnWithoutNotify(on);
  ApplyMusic(musicSource.get(), on);
  if (musicSource) musicSource->SetVolume(keys::MusicVolume.Get());
  ShowPicture(on);
}

void SettingsScript::toggleMusic() {
  // Replaces a wait still pending, so only the last tap's coroutine runs on.
  StopCoroutine(pending_);
  pending_ = StartCoroutine(chekcMusic());
}

engine::Coroutine SettingsScript::chekcMusic() {
  co_await engine::WaitForEndOfFrame{};
  // A missing toggle reads as off.
  const bool on = musicToggle && musicToggle->isOn();
  ShowPicture(on);
  keys::Music.Set(on);
  ApplyMusic(musicSource.get(), on);
}

void SettingsScript::ShowPicture(bool on) {
  if (AudioImg) AudioImg->sprite = on ? OnImg : OffImg;
}

}  // namespace menus
