#pragma once
// Text sizes for interface code that places things around a label (a badge after a price, a
// caption sized to its words). Nothing is baked: these read the font's metrics only.

#include <memory>
#include <string_view>

#include "engine/text/font.h"

namespace engine {

class TextMeasure {
 public:
  // Pixels from the first glyph's pen position to the end of the widest line, unwrapped;
  // 0 when there is no font.
  static float Width(std::string_view text, int pixelSize, std::shared_ptr<Font> font = nullptr);
  // Baseline to baseline.
  static float LineHeight(int pixelSize, std::shared_ptr<Font> font = nullptr);
};

}  // namespace engine
