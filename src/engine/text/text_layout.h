#pragma once
// Lines, wrapping, alignment and best fit for a string, giving one textured quad per glyph.
//
// Coordinates are pixels relative to the box, origin at its bottom-left corner, y up. A box side
// of zero means "no limit" that way, and a box of no size is a point the text hangs from as the
// alignment says (UpperLeft: the text's top-left corner is on it; MiddleCenter: its centre),
// which is how 3D text is anchored to its object.
//
// Lines: "\n" breaks, "\r" is ignored, a tab counts as a space. Wrapping breaks at spaces and
// drops the spaces at the break; a word wider than the box stays whole and sticks out (best fit
// then shrinks it). The measured size is the widest line's advance by the lines' height (first
// ascent to last descent); glyph quads may reach a pixel or two past it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/text/font.h"
#include "engine/ui/text.h"

namespace engine {

class FontAtlas;

// In the order of the columns of ui::TextAnchor.
enum class TextAlignment { Left, Center, Right };

struct TextLayoutSettings {
  std::shared_ptr<Font> font;  // null: Font::Default()
  int pixelSize = 14;
  Vector2 box{0.0f};
  ui::TextAnchor alignment = ui::TextAnchor::UpperLeft;
  // How the lines line up with each other; unset: the alignment's column.
  std::optional<TextAlignment> lineAlignment;
  float lineSpacing = 1.0f;  // times the font's line height
  bool wrap = false;
  // The largest size from bestFitMinSize to bestFitMaxSize at which the text fits the box (the
  // smallest if none does); pixelSize is then not used.
  bool bestFit = false;
  int bestFitMinSize = 10;
  int bestFitMaxSize = 40;
  // Outline width in atlas pixels; above 0 the layout also gives the outline quads.
  int outline = 0;
};

struct GlyphQuad {
  Vector2 min{0.0f};
  Vector2 max{0.0f};
  Vector2 uvMin{0.0f};
  Vector2 uvMax{0.0f};
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  // Drawn first, in the outline colour, under the quads.
  std::vector<GlyphQuad> outlineQuads;
  Vector2 size{0.0f};
  // The text block's bottom-left corner in the box.
  Vector2 origin{0.0f};
  int pixelSize = 0;  // the size used, best fit's choice included
  int lineCount = 0;
  // The uvs refer to this atlas as it was at this version (null when there was no font).
  FontAtlas* atlas = nullptr;
  uint64_t atlasVersion = 0;

  static TextLayout Build(std::string_view text, const TextLayoutSettings& settings);
  // The same into `layout`, whose lists keep their storage: a label laid out every frame.
  static void Build(std::string_view text, const TextLayoutSettings& settings, TextLayout& layout);
  // The size Build would measure, and the pixel size it would use, without baking any glyphs.
  static TextLayout Measure(std::string_view text, const TextLayoutSettings& settings);
};

}  // namespace engine
