#pragma once
// Silences the sound on its object when the player has switched the music off. Only an explicit 0
// counts as off here, unlike the music toggles (see music_switch.h).

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace menus {

class AudioStoper : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> Audio;
  // "Music" as read at start.
  int n = 0;

  void Start() override;
};

}  // namespace menus
