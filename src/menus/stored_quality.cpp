#include "menus/stored_quality.h"

#include "engine/render/quality_settings.h"
#include "menus/pref_keys.h"

namespace menus {

void StoredQuality::Awake() {
  if (!keys::Quality.Exists()) return;
  // With the expensive changes: the menus' dropdown left anti-aliasing behind.
  engine::QualitySettings::SetQualityLevel(keys::Quality.Get(), true);
}

}  // namespace menus
