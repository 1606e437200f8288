#pragma once
// What the two music toggles share: the music plays exactly when "Music" holds 3, and switching it
// off pauses the music so switching it on again picks the tune up where it was.

#include "engine/audio/audio_source.h"

namespace menus {

bool StoredMusicOn();
// Starts the music if it should play and does not, pauses it if it plays and should not.
void ApplyMusic(engine::AudioSource* musicSource, bool on);

}  // namespace menus
