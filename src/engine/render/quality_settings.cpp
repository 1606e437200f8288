/*
 * Holds the fixed table of quality levels and forwards reads and changes of the current level to
 * the RenderService, which stores it. Since RenderService::Get() adds a renderer on first use,
 * even a plain read can create one.
 */
#include "engine/render/quality_settings.h"

#include "engine/render/render_service.h"

namespace engine {

const std::array<QualityLevel, QualitySettings::kLevelCount>& QualitySettings::levels() {
  // The row's position is its level number, so kDefaultLevel 3 means "High"; reordering rows
  // changes what a stored level selects.
  static const std::array<QualityLevel, kLevelCount> table{{
      {"Very Low", false, false, 0.35f, 0, 0},
      {"Low", false, true, 0.5f, 0, 2},
      {"Medium", true, true, 0.65f, 0, 3},
      {"High", true, true, 0.8f, 2, 4},
      {"Very High", true, true, 1.0f, 4, 4},
      {"Ultra", true, true, 1.0f, 8, 4},
  }};
  return table;
}

std::vector<std::string> QualitySettings::names() {
  std::vector<std::string> out;
  for (const QualityLevel& level : levels()) out.emplace_back(level.name);
  return out;
}

int QualitySettings::GetQualityLevel() { return RenderService::Get().qualityLevel(); }

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
  RenderService::Get().SetQualityLevel(level, applyExpensiveChanges);
}

// The index needs no check here because the renderer clamps a level before storing it.
const QualityLevel& QualitySettings::current() { return levels()[static_cast<size_t>(GetQualityLevel())]; }

int QualitySettings::antiAliasing() { return RenderService::Get().antiAliasing(); }

}  // namespace engine
