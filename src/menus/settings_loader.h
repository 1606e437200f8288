#pragma once
// A music on/off toggle driving the menu music; it also gives the main camera the 16:9 picture the
// menus are laid out for.

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/ui/toggle.h"

namespace menus {

class SettingsLoader : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> musicSource;
  engine::Ref<engine::ui::Toggle> musicToggle;

  // Bound to the toggle: stores and applies its state at the end of the frame.
  void toggleMusic();

  void Start() override;

 private:
  engine::Coroutine chekcMusic();
  engine::CoroutineHandle pending_;
};

}  // namespace menus
