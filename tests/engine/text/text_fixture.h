#pragma once
// Shared by the text tests: the packed default font, captured log lines, and a glyph image read
// back out of its atlas.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/text/font.h"
#include "engine/text/font_atlas.h"
#include "support/test_world.h"

namespace text_testing {

using namespace engine;

class TextTest : public ::testing::Test {
 protected:
  int ErrorCount() const {
    const auto lines = world.logs();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [](const LogLine& l) { return l.level == LogLevel::Error; }));
  }

  testing_support::TestWorld world;
  std::shared_ptr<Font> font = Font::Default();
};

// The texels under a glyph image's uv rect, bottom row first.
inline std::vector<uint8_t> Texels(const FontAtlas& atlas, const GlyphImage& image) {
  const int x0 = static_cast<int>(std::lround(image.uvMin.x * atlas.width()));
  const int y0 = static_cast<int>(std::lround(image.uvMin.y * atlas.height()));
  const int w = static_cast<int>(image.size.x), h = static_cast<int>(image.size.y);
  std::vector<uint8_t> out;
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) out.push_back(atlas.pixels()[static_cast<size_t>(y) * atlas.width() + x]);
  }
  return out;
}

inline bool AnyInk(const std::vector<uint8_t>& texels) {
  return std::any_of(texels.begin(), texels.end(), [](uint8_t t) { return t > 0; });
}

}  // namespace text_testing
