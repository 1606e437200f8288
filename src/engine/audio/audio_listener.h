#pragma once
// The ears of the scene, on the camera: sources are heard from its position and facing. With
// several listeners enabled, the one enabled last hears. The master volume and the global pause
// belong to the engine's audio system, so they reset with each new engine.

#include "engine/core/component.h"

namespace engine {

class AudioListener : public Component {
 public:
  // Master volume over every source, clamped to 0…1.
  static float volume();
  static void SetVolume(float volume);
  // Holds every source where it is, except those that ignore the listener's pause.
  static bool pause();
  static void SetPause(bool paused);

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
