#pragma once
// The menus' music switch: a toggle driving the menu music and an on/off picture beside it.

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"

namespace menus {

class SettingsScript : public engine::Component {
 public:
  engine::Ref<engine::ui::Toggle> musicToggle;
  engine::ui::Sprite OnImg;
  engine::ui::Sprite OffImg;
  engine::Ref<engine::ui::Image> AudioImg;
  engine::Ref<engine::AudioSource> musicSource;

  // Bound to the toggle: stores and applies its state at the end of the frame.
  void toggleMusic();

  void Start() override;

 private:
  engine::Coroutine chekcMusic();
  void ShowPicture(bool on);
  engine::CoroutineHandle pending_;
};

}  // namespace menus
