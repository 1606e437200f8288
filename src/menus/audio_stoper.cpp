/*
 * Reads the stored music setting once at start and stops the sound on 0.
 */
#include "menus/audio_stoper.h"

#include "menus/pref_keys.h"

namespace menus {

void AudioStoper::Start() {
  Audio = GetComponent<engine::AudioSource>();
  n = engine::PlayerPrefs::GetInt(keys::Music.name, keys::kOff);
  if (n == 0 && Audio) Audio->Stop();
}

}  // namespace menus
