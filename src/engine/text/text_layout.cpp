/*
 * Lays a string out in two stages: text becomes lines at a chosen pixel size, then lines become
 * quads. Collect filters the text into glyph lists, Choose has ShapeAt break them into lines at
 * one size or at several for best fit, and Frame sets the block's size and origin. Measure stops
 * there, while Build goes on to fetch glyphs from the atlas and place them. Both use the thread's
 * scratch, where the lines are index ranges into the glyph lists, so Collect has to run before
 * Choose.
 */
#include "engine/text/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/font_atlas.h"
#include "engine/text/utf8.h"

namespace engine {

namespace {

using ui::TextAnchor;

// Half-open range into Glyphs. An empty one is a blank line, which still takes up height.
struct Line {
  size_t begin, end;
  float width;  // font units
};

// The code points that are drawn or break lines, with their glyphs.
struct Glyphs {
  std::u32string decoded;  // the text's code points before filtering
  std::u32string codePoints;
  // Parallel to codePoints. A line break holds 0 as a filler that is never measured, as lines end
  // before it.
  std::vector<int> index;
};

// Everything decided before any glyph is drawn: the size and the lines.
struct Shape {
  int pixelSize = 0;
  float scale = 0.0f;
  std::vector<Line> lines;
  Vector2 size{0.0f};
};

// Labels are laid out every frame, so the working lists of a layout live on from one to the next.
struct Scratch {
  Glyphs glyphs;
  Shape shape;
};

// The next layout on the same thread overwrites this, so nothing may keep a reference into it
// after returning.
Scratch& ThreadScratch() {
  thread_local Scratch scratch;
  return scratch;
}

void Collect(std::string_view text, const Font& font, Glyphs& g) {
  g.codePoints.clear();
  g.index.clear();
  DecodeUtf8(text, g.decoded);
  for (char32_t c : g.decoded) {
    // Has to come before the control character test, which would drop the tab.
    if (c == U'\t') c = U' ';
    if ((c < 0x20 && c != U'\n') || c == 0x7F) continue;
    g.codePoints += c;
    g.index.push_back(c == U'\n' ? 0 : font.GlyphIndex(c));
  }
}

// Kerning counts only between two glyphs of the range, so a line's first glyph is not kerned
// against the space dropped before it.
float Width(const Glyphs& g, const Font& font, size_t begin, size_t end) {
  float pen = 0.0f;
  for (size_t i = begin; i < end; ++i) {
    if (i > begin) pen += font.Kerning(g.index[i - 1], g.index[i]);
    pen += font.Advance(g.index[i]);
  }
  return pen;
}

// Greedy breaking: a line ends before the space run preceding the first glyph that crosses
// maxWidth (font units; 0 or less: never).
void BreakParagraph(const Glyphs& g, const Font& font, size_t begin, size_t end, float maxWidth,
                    std::vector<Line>& lines) {
  // With every advance 1, no kerning and maxWidth 4, "ab cd" reaches 5 at the d: the line ends at
  // index 2 with width 2, and the next starts at index 3 with the c.
  size_t start = begin;
  for (;;) {
    size_t breakAt = std::u32string::npos;
    float pen = 0.0f;
    size_t i = start;
    for (; i < end; ++i) {
      if (i > start) pen += font.Kerning(g.index[i - 1], g.index[i]);
      pen += font.Advance(g.index[i]);
      if (g.codePoints[i] == U' ') {
        // Only the first space of a run counts, and never one that opens the line. breakAt is
        // therefore always past start, so no wrapped line is empty and the loop always advances.
        if (i > start && g.codePoints[i - 1] != U' ') breakAt = i;
      } else if (maxWidth > 0.0f && pen > maxWidth && breakAt != std::u32string::npos) {
        break;
      }
    }
    if (i == end) {
      // Spaces at the paragraph's end stay in its last line and count towards its width.
      lines.push_back({start, end, Width(g, font, start, end)});
      return;
    }
    // Measured afresh because pen already includes the spaces and part of the word that crossed
    // the limit.
    lines.push_back({start, breakAt, Width(g, font, start, breakAt)});
    start = breakAt;
    while (start < end && g.codePoints[start] == U' ') ++start;
  }
}

void ShapeAt(const Glyphs& g, const Font& font, int pixelSize, const TextLayoutSettings& s, Shape& shape) {
  shape.lines.clear();
  shape.size = Vector2(0.0f);
  shape.pixelSize = pixelSize;
  shape.scale = font.Scale(static_cast<float>(pixelSize));
  if (g.codePoints.empty()) return;
  // The box is brought into font units, so the breaking loop can compare unscaled advances.
  const float maxWidth = s.wrap && s.box.x > 0.0f ? s.box.x / shape.scale : 0.0f;
  size_t begin = 0;
  // Runs one step past the last code point to close the final paragraph. "a\n" gives the ranges
  // 0..1 and 2..2, hence two lines.
  for (size_t i = 0; i <= g.codePoints.size(); ++i) {
    if (i < g.codePoints.size() && g.codePoints[i] != U'\n') continue;
    BreakParagraph(g, font, begin, i, maxWidth, shape.lines);
    begin = i + 1;
  }
  float widest = 0.0f;
  for (const Line& line : shape.lines) widest = std::max(widest, line.width);
  const float lineAdvance = font.lineHeight() * std::max(s.lineSpacing, 0.0f);
  // The first line counts from ascent to descent and each further one adds an advance: ascent 800,
  // descent -200 and advance 1200 make 3400 for three lines. Empty text has returned above, so
  // size() - 1 cannot wrap round.
  const float height = font.ascent() - font.descent() + lineAdvance * static_cast<float>(shape.lines.size() - 1);
  shape.size = Vector2(widest, height) * shape.scale;
}

bool Fits(const Shape& shape, const Vector2& box) {
  constexpr float kSlack = 0.01f;  // float noise on a text that fits exactly
  return (box.x <= 0.0f || shape.size.x <= box.x + kSlack) && (box.y <= 0.0f || shape.size.y <= box.y + kSlack);
}

void Choose(const Glyphs& g, const Font& font, const TextLayoutSettings& s, Shape& shape) {
  if (!s.bestFit) return ShapeAt(g, font, std::max(s.pixelSize, 1), s, shape);
  const int smallest = std::max(s.bestFitMinSize, 1);
  // Each size is shaped anew because wrapping may change the lines. Going downwards, the first fit
  // is the largest; the smallest size is taken below without a test.
  for (int size = std::max(s.bestFitMaxSize, smallest); size > smallest; --size) {
    ShapeAt(g, font, size, s, shape);
    if (Fits(shape, s.box)) return;
  }
  ShapeAt(g, font, smallest, s, shape);
}

int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

// The part of the free width that goes to the left of the text: 0, 0.5 or 1.
float Share(int column) { return static_cast<float>(column) * 0.5f; }

// Only the image's own measures are scaled; pen is already in layout pixels.
GlyphQuad Place(const GlyphImage& image, const Vector2& pen, float scale) {
  const Vector2 min = pen + image.bearing * scale;
  return {min, min + image.size * scale, image.uvMin, image.uvMax};
}

// The block's size and place in the box, without glyphs (the quad lists are emptied).
void Frame(const Shape& shape, const TextLayoutSettings& s, TextLayout& layout) {
  layout.quads.clear();
  layout.outlineQuads.clear();
  layout.atlas = nullptr;
  layout.atlasVersion = 0;
  layout.size = shape.size;
  layout.pixelSize = shape.pixelSize;
  layout.lineCount = static_cast<int>(shape.lines.size());
  layout.origin.x = (s.box.x - shape.size.x) * Share(Column(s.alignment));
  // Rows count downwards but y points up, hence the inversion: a 20 pixel block in a box 100 high
  // starts at 80 for upper and 0 for lower. In a box of 0 it starts at -20 for upper, hanging from
  // the point.
  layout.origin.y = (s.box.y - shape.size.y) * (1.0f - Share(Row(s.alignment)));
}

}  // namespace

TextLayout TextLayout::Measure(std::string_view text, const TextLayoutSettings& settings) {
  const std::shared_ptr<Font> font = settings.font ? settings.font : Font::Default();
  if (!font) return {};
  Scratch& scratch = ThreadScratch();
  Collect(text, *font, scratch.glyphs);
  Choose(scratch.glyphs, *font, settings, scratch.shape);
  TextLayout layout;
  Frame(scratch.shape, settings, layout);
  return layout;
}

TextLayout TextLayout::Build(std::string_view text, const TextLayoutSettings& settings) {
  TextLayout layout;
  Build(text, settings, layout);
  return layout;
}

void TextLayout::Build(std::string_view text, const TextLayoutSettings& settings, TextLayout& layout) {
  const std::shared_ptr<Font> font = settings.font ? settings.font : Font::Default();
  if (!font) {
    layout = TextLayout{};
    return;
  }
  Scratch& scratch = ThreadScratch();
  // Bound before the scratch is filled; Collect and Choose write through it, and these see the
  // result.
  const Glyphs& glyphs = scratch.glyphs;
  const Shape& shape = scratch.shape;
  Collect(text, *font, scratch.glyphs);
  Choose(glyphs, *font, settings, scratch.shape);
  Frame(shape, settings, layout);
  // Text with nothing left after filtering touches no atlas, so layout.atlas stays null even
  // though there is a font.
  if (shape.lines.empty()) return;

  FontAtlas& atlas = font->Atlas(shape.pixelSize, settings.outline);
  atlas.Prepare(glyphs.codePoints);
  // Above the largest atlas size the glyphs are drawn from it, enlarged.
  const float enlarge = static_cast<float>(shape.pixelSize) / static_cast<float>(atlas.pixelSize());
  const TextAlignment lines = settings.lineAlignment.value_or(static_cast<TextAlignment>(Column(settings.alignment)));
  const float lineShare = Share(static_cast<int>(lines));
  const float lineAdvance = font->lineHeight() * std::max(settings.lineSpacing, 0.0f) * shape.scale;
  const float top = layout.origin.y + layout.size.y;

  for (size_t l = 0; l < shape.lines.size(); ++l) {
    const Line& line = shape.lines[l];
    const float baseline = std::round(top - font->ascent() * shape.scale - lineAdvance * static_cast<float>(l));
    float x = layout.origin.x + (layout.size.x - line.width * shape.scale) * lineShare;
    for (size_t i = line.begin; i < line.end; ++i) {
      if (i > line.begin) x += font->Kerning(glyphs.index[i - 1], glyphs.index[i]) * shape.scale;
      const Glyph& glyph = atlas.GetGlyph(glyphs.codePoints[i]);
      // Only the drawn position is rounded, while x keeps its fraction so that errors don't add
      // up: advances of 7.4 put the pens at 0, 7, 15 and 22.
      const Vector2 pen(std::round(x), baseline);
      // An image without width gives no quad, but the pen still advances below.
      if (glyph.fill.size.x > 0.0f) layout.quads.push_back(Place(glyph.fill, pen, enlarge));
      if (glyph.outline.size.x > 0.0f) layout.outlineQuads.push_back(Place(glyph.outline, pen, enlarge));
      x += font->Advance(glyphs.index[i]) * shape.scale;
    }
  }
  layout.atlas = &atlas;
  layout.atlasVersion = atlas.version();
}

}  // namespace engine
