#pragma once
// The settings panel of volumes, display options, resolution and quality, each stored at once.

#include "engine/core/component.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "menus/pref_keys.h"

namespace menus {

class SettingsMenu : public engine::Component {
 public:
  engine::Ref<engine::ui::Slider> engineVolume;
  engine::Ref<engine::ui::Slider> musicVolume;
  engine::Ref<engine::ui::Toggle> showDistance;
  engine::Ref<engine::ui::Toggle> coinAudio;
  engine::Ref<engine::ui::Text> currentResolution;
  engine::Ref<engine::ui::Text> currentQuality;

  void SetEngineVolume();
  void SetMusicVolume();
  // The toggles are stored at the end of the frame, so several taps in one frame store the last.
  void SetShowDistance();
  void SetCoinAudio();
  void SetResolution(int val);
  void SetQualityLevel(int val);

  void Start() override;

 private:
  engine::Coroutine StoreToggle(keys::MarkerKey key, engine::Ref<engine::ui::Toggle> toggle);
  void ShowResolution(int value);
  void ShowQuality(int value);
};

}  // namespace menus
