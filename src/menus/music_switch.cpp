/*
 * Reads the stored music mark and brings an audio source in line with a wanted state, touching it
 * only when the two differ.
 */
#include "menus/music_switch.h"

#include "menus/pref_keys.h"

namespace menus {

bool StoredMusicOn() { return keys::Music.IsOn(); }

void ApplyMusic(engine::AudioSource* musicSource, bool on) {
  if (!musicSource) return;
  if (on && !musicSource->isPlaying()) {
    musicSource->Play();
  } else if (!on && musicSource->isPlaying()) {
    musicSource->Pause();
  }
}

}  // namespace menus
