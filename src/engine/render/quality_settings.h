#pragma once
// Graphics quality levels 0 ("Very Low") to 5 ("Ultra"). Each level is a set of real renderer
// settings; the game stores the chosen level and applies it here.
//
// Anti-aliasing is the expensive change: SetQualityLevel(level, false) takes every other setting
// at once and keeps the current anti-aliasing until a later call applies expensive changes.

#include <array>
#include <string>
#include <vector>

namespace engine {

struct QualityLevel {
  const char* name;
  bool contactShadows;
  bool fog;
  // Fraction of each camera's far plane that is drawn (objects beyond are culled).
  float drawDistance;
  // Multisample anti-aliasing samples (0: off); clamped to what the GPU offers.
  int antiAliasing;
  // Point and spot lights lighting one draw: the nearest that reach it (at most kMaxLightsPerDraw).
  int pixelLightCount;
};

class QualitySettings {
 public:
  static constexpr int kLevelCount = 6;
  // Until a level is chosen, the renderer picks one for the device: "High" on a GPU, "Medium" on a
  // software rasteriser, where multisampling alone would double the cost of a frame.
  static constexpr int kDefaultLevel = 3;
  static constexpr int kSoftwareDefaultLevel = 2;

  static const std::array<QualityLevel, kLevelCount>& levels();
  // "Very Low", "Low", "Medium", "High", "Very High", "Ultra".
  static std::vector<std::string> names();

  static int GetQualityLevel();
  // The level a renderer starts on before the game chooses one.
  static int DefaultLevelFor(bool softwareRasterizer) {
    return softwareRasterizer ? kSoftwareDefaultLevel : kDefaultLevel;
  }
  // Levels outside 0..5 are clamped, with an error line.
  static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
  // The settings of the current level.
  static const QualityLevel& current();
  // The anti-aliasing in effect (it lags behind the level after a cheap change).
  static int antiAliasing();
};

}  // namespace engine
