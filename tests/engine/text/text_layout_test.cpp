/*
 * Lays out short texts and compares the block's size, origin, line count and glyph quads with
 * widths measured separately and with glyph images from the atlas. Expected numbers are worked out
 * from the font at run time, so the tests do not depend on fixed pixel positions. Y grows upwards:
 * the origin is the block's lower left corner, and the first line has the highest quads. Most
 * tests walk a table of cases and change a few fields of the same basic settings.
 */
#include "engine/text/text_layout.h"

#include <string>

#include "engine/text/text_measure.h"
#include "text_fixture.h"

namespace text_testing {
namespace {

using ui::TextAnchor;

class TextLayoutTest : public TextTest {
 protected:
  // The default box has no size and acts as a point. A box such as {400, 0} gives a width with no
  // height.
  TextLayoutSettings Settings(Vector2 box = {0, 0}, int size = 20) {
    TextLayoutSettings s;
    s.font = font;
    s.pixelSize = size;
    s.box = box;
    return s;
  }
  float LineHeight(int size = 20) { return TextMeasure::LineHeight(size, font); }
  float Width(const std::string& text, int size = 20) { return TextMeasure::Width(text, size, font); }
};

// Free space is the box minus the text block. Since y grows upwards, the Upper anchors have row 1:
// all the free height is below the text. A block 100 wide in the box of 300 has 200 free, so
// column 0.5 puts its origin at x = 100.
struct AlignCase {
  TextAnchor anchor;
  float column;  // share of the free width left of the text
  float row;     // share of the free height below the text
};

TEST_F(TextLayoutTest, AlignmentPlacesTheTextInItsBox) {
  const AlignCase cases[] = {
      {TextAnchor::UpperLeft, 0.0f, 1.0f},    {TextAnchor::UpperCenter, 0.5f, 1.0f},
      {TextAnchor::UpperRight, 1.0f, 1.0f},   {TextAnchor::MiddleLeft, 0.0f, 0.5f},
      {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::MiddleRight, 1.0f, 0.5f},
      {TextAnchor::LowerLeft, 0.0f, 0.0f},    {TextAnchor::LowerCenter, 0.5f, 0.0f},
      {TextAnchor::LowerRight, 1.0f, 0.0f},
  };
  const Vector2 box{300, 120};
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.anchor));
    TextLayoutSettings s = Settings(box);
    s.alignment = c.anchor;
    const TextLayout layout = TextLayout::Build("Ride\nThrottle", s);
    // Four letters and eight; the line break makes no quad.
    ASSERT_EQ(layout.quads.size(), 12u);
    EXPECT_NEAR(layout.origin.x, (box.x - layout.size.x) * c.column, 0.01f);
    EXPECT_NEAR(layout.origin.y, (box.y - layout.size.y) * c.row, 0.01f);
    // Every glyph sits inside the block (bearings may reach a pixel out), so inside the box.
    for (const GlyphQuad& q : layout.quads) {
      EXPECT_GE(q.min.x, layout.origin.x - 2);
      EXPECT_GE(q.min.y, layout.origin.y - 2);
      EXPECT_LE(q.max.x, layout.origin.x + layout.size.x + 2);
      EXPECT_LE(q.max.y, layout.origin.y + layout.size.y + 2);
    }
    // The shorter first line lines up with the second as the column says.
    const float firstLineLeft = layout.quads[0].min.x - layout.atlas->GetGlyph(U'R').fill.bearing.x;
    // A quad starts at the ink, so its bearing was taken off to find where the line itself starts.
    // If the block is 80 wide and "Ride" 40, a centred first line starts 20 into the block.
    EXPECT_NEAR(firstLineLeft - layout.origin.x, (layout.size.x - Width("Ride")) * c.column, 1.0f);
  }
}

TEST_F(TextLayoutTest, PointBoxHangsTheTextFromTheOrigin) {
  TextLayoutSettings s = Settings();
  s.alignment = TextAnchor::MiddleCenter;
  const TextLayout layout = TextLayout::Build("120 KM ", s);
  // With no box the free width is 0 minus the text's width, so centring gives minus half the size
  // and the text surrounds the origin.
  EXPECT_NEAR(layout.origin.x, -layout.size.x / 2, 0.01f);
  EXPECT_NEAR(layout.origin.y, -layout.size.y / 2, 0.01f);
  EXPECT_NEAR(layout.size.x, Width("120 KM "), 0.01f) << "typed trailing spaces count";
}

// Only visible letters count as quads: "Go\n\nWide line" has 2 + 4 + 4 = 10, though its blank line
// still counts as a line. `widest` is measured alone and must equal the block's width, so a tab
// has to be as wide as a space.
struct LineCase {
  const char* text;
  float lineSpacing;
  int lines;
  int quads;
  const char* widest;
};

TEST_F(TextLayoutTest, LineBreaksAndSpacing) {
  const LineCase cases[] = {
      {"II", 1.0f, 1, 2, "II"},
      {"II\nII", 1.0f, 2, 4, "II"},
      {"II\r\nII", 1.0f, 2, 4, "II"},
      {"II\nII", 2.0f, 2, 4, "II"},
      {"Go\n\nWide line", 1.0f, 3, 10, "Wide line"},
      {"tab\there", 1.0f, 1, 7, "tab here"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.text);
    TextLayoutSettings s = Settings({400, 0});
    s.lineSpacing = c.lineSpacing;
    const TextLayout layout = TextLayout::Build(c.text, s);
    EXPECT_EQ(layout.lineCount, c.lines);
    EXPECT_EQ(layout.quads.size(), static_cast<size_t>(c.quads));
    EXPECT_NEAR(layout.size.x, Width(c.widest), 0.01f);
    const float step = LineHeight() * c.lineSpacing;
    const float fontHeight = (font->ascent() - font->descent()) * font->Scale(20);
    // The first line takes the font's own height and each further line adds one step, so spacing
    // leaves a single line unchanged. With a height of 24 and a step of 48, two lines make 72.
    EXPECT_NEAR(layout.size.y, fontHeight + step * static_cast<float>(c.lines - 1), 0.01f);
    if (c.lines == 2) {
      // Every two-line case is "II" above "II", so quad 2 is the same letter one line down. A new
      // two-line case must keep that shape for this check to hold.
      EXPECT_NEAR(layout.quads[0].min.y - layout.quads[2].min.y, step, 1.0f);
    }
  }
  // Empty text has no lines at all, not one blank line.
  EXPECT_EQ(TextLayout::Build("", Settings({400, 0})).lineCount, 0);
  EXPECT_EQ(TextLayout::Build("", Settings({400, 0})).size, Vector2(0.0f));
}

// Spaces at a break do not count towards a line's width. A word wider than the box is kept whole
// and sticks out, as "highway" does in a box made for "Ride". Typed line breaks still apply when
// wrapping: "One two" fits, then "three four" splits, which makes three lines.
struct WrapCase {
  const char* text;
  const char* fitsOnALine;  // the box is as wide as this, plus a pixel
  bool wrap;
  int lines;
  const char* widest;
};

TEST_F(TextLayoutTest, WrappingBreaksAtSpaces) {
  const WrapCase cases[] = {
      {"Ride the road", "Ride the", true, 2, "Ride the"},
      {"Ride the road", "Ride the", false, 1, "Ride the road"},
      {"Ride   the   highway", "Ride", true, 3, "highway"},
      {"Ride the highway", "Ride the highway", true, 1, "Ride the highway"},
      {"Unbreakable", "Unb", true, 1, "Unbreakable"},
      {"A B A B", "A B", true, 2, "A B"},
      {"One two\nthree four", "One two", true, 3, "One two"},
  };
  for (const WrapCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The extra pixel keeps a line that should just fit from being broken by rounding.
    TextLayoutSettings s = Settings({Width(c.fitsOnALine) + 1, 0});
    s.wrap = c.wrap;
    const TextLayout layout = TextLayout::Build(c.text, s);
    EXPECT_EQ(layout.lineCount, c.lines);
    EXPECT_NEAR(layout.size.x, Width(c.widest), 0.01f);
  }
}

struct FitCase {
  const char* text;
  Vector2 box;
  bool wrap;
  int expected;  // 0: some size strictly between the bounds
};

TEST_F(TextLayoutTest, BestFitPicksTheLargestSizeThatFits) {
  // The first text has room to spare and stops at the upper bound. The last stays at the lower
  // bound, because the search may not go below it even for a text that is too long.
  const FitCase cases[] = {
      {"OK", {400, 200}, false, 60},
      {"Highway Throttle", {200, 40}, false, 0},
      {"Highway Throttle", {200, 200}, true, 0},
      {"The longest caption a translator ever wrote", {60, 12}, false, 8},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.text);
    TextLayoutSettings s = Settings(c.box);
    s.wrap = c.wrap;
    s.bestFit = true;
    s.bestFitMinSize = 8;
    s.bestFitMaxSize = 60;
    const TextLayout layout = TextLayout::Build(c.text, s);
    if (c.expected != 0) {
      EXPECT_EQ(layout.pixelSize, c.expected);
      continue;
    }
    ASSERT_GT(layout.pixelSize, 8);
    ASSERT_LT(layout.pixelSize, 60);
    EXPECT_LE(layout.size.x, c.box.x);
    EXPECT_LE(layout.size.y, c.box.y);
    TextLayoutSettings larger = s;
    // Best fit is switched off so that exactly this size is measured. If 23 was chosen, 24 must
    // overflow the width or the height, or 23 was not the largest.
    larger.bestFit = false;
    larger.pixelSize = layout.pixelSize + 1;
    const Vector2 next = TextLayout::Measure(c.text, larger).size;
    EXPECT_TRUE(next.x > c.box.x || next.y > c.box.y) << "size " << larger.pixelSize << " fits too";
  }
}

TEST_F(TextLayoutTest, GlyphsFollowKerningAndTheFontsSize) {
  // What the pair's width lacks against the two letters alone is the kerning: 24 for the pair and
  // 13 for each letter would give -2.
  const float kerning = Width("AV") - Width("A") - Width("V");
  EXPECT_LT(kerning, -0.5f);
  EXPECT_NEAR(font->Atlas(20).Kerning(U'A', U'V'), kerning, 0.01f);
  EXPECT_NEAR(Width("Ride\nHighway"), Width("Highway"), 0.01f);
  // This holds only while advances keep their fractions. An advance of 9.6 rounded to 10 at size
  // 20 would be 19 at size 40, not 20.
  EXPECT_NEAR(Width("Highway", 40), 2 * Width("Highway", 20), 0.01f);

  // Above the largest atlas the glyphs come from it, enlarged.
  const TextLayout big = TextLayout::Build("H", Settings({}, 2 * Font::kMaxAtlasSize));
  const TextLayout largest = TextLayout::Build("H", Settings({}, Font::kMaxAtlasSize));
  ASSERT_EQ(big.quads.size(), 1u);
  // Both layouts must share one atlas, so the doubled size can only come from stretching the quad.
  EXPECT_EQ(big.atlas, largest.atlas);
  EXPECT_NEAR(big.quads[0].max.x - big.quads[0].min.x, 2 * (largest.quads[0].max.x - largest.quads[0].min.x), 0.01f);
}

TEST_F(TextLayoutTest, QuadsPointIntoTheAtlasAndOutlinesGoUnderThem) {
  TextLayoutSettings s = Settings({}, 30);
  s.outline = 2;
  // The byte 0xFF never occurs in valid UTF-8. It must still give one quad, showing U+FFFD,
  // instead of vanishing or ending the text.
  const TextLayout layout = TextLayout::Build("Zé\xFF", s);
  ASSERT_EQ(layout.quads.size(), 3u);
  ASSERT_EQ(layout.outlineQuads.size(), 3u);
  ASSERT_TRUE(layout.atlas);
  EXPECT_EQ(layout.atlasVersion, layout.atlas->version());
  const char32_t shown[] = {U'Z', U'é', U'\uFFFD'};
  for (size_t i = 0; i < 3; ++i) {
    const Glyph& g = layout.atlas->GetGlyph(shown[i]);
    EXPECT_EQ(layout.quads[i].uvMin, g.fill.uvMin);
    EXPECT_EQ(layout.quads[i].max - layout.quads[i].min, g.fill.size);
    // Quad i and outline quad i belong to the same letter. The outline reaches 2 further on each
    // side, so drawing it first leaves an even rim around the fill.
    EXPECT_EQ(layout.outlineQuads[i].min, layout.quads[i].min - Vector2(2));
    EXPECT_EQ(layout.outlineQuads[i].max, layout.quads[i].max + Vector2(2));
    EXPECT_EQ(layout.outlineQuads[i].uvMin, g.outline.uvMin);
  }
}

}  // namespace
}  // namespace text_testing
