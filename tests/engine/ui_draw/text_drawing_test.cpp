// Interface text: glyph quads from the font atlas placed by alignment, wrapping and best fit,
// outlined under the letters.

#include "engine/text/font.h"
#include "engine/text/font_atlas.h"
#include "interface_fixture.h"

namespace ui_draw_testing {
namespace {

class TextDrawing : public InterfaceTest {
 protected:
  Text* MakeText(const std::string& text, Vector2 size = {400, 200}, int fontSize = 30) {
    return Label(Place("Label", root(), {640, 360}, size), text, fontSize, kInk);
  }
  static constexpr Color kInk{1.0f, 0.9f, 0.2f, 1.0f};
};

struct AlignCase {
  TextAnchor alignment;
  int column;  // 0 left, 1 centre, 2 right
  int row;     // 0 upper, 1 middle, 2 lower
};

TEST_F(TextDrawing, AlignmentPlacesTheBlockInItsRectangle) {
  const AlignCase cases[] = {
      {TextAnchor::UpperLeft, 0, 0},   {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::LowerRight, 2, 2},
      {TextAnchor::UpperCenter, 1, 0}, {TextAnchor::MiddleLeft, 0, 1},   {TextAnchor::LowerLeft, 0, 2},
  };
  Text* text = MakeText("Garage");
  const Rect r = RectOf(text);
  for (const AlignCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    text->alignment = c.alignment;
    const Quads glyphs = WithColor(Frame(), kInk);
    ASSERT_EQ(glyphs.size(), 6u);
    const PixelRect block = Extent(glyphs);
    EXPECT_TRUE(Inside(block, r));
    const float spareX = r.size.x - block.size.x, spareY = r.size.y - block.size.y;
    const float left = block.min.x - r.min.x, top = r.max().y - (block.min.y + block.size.y);
    // Glyph boxes sit a few pixels inside the text block (side bearings, line ascent).
    EXPECT_NEAR(left, spareX * 0.5f * static_cast<float>(c.column), 8.0f);
    EXPECT_NEAR(top, spareY * 0.5f * static_cast<float>(c.row), 10.0f);
    // On whole pixels, so the letters stay sharp.
    for (const Quad& q : glyphs) {
      EXPECT_FLOAT_EQ(q.rect.min.x, std::round(q.rect.min.x));
      EXPECT_FLOAT_EQ(q.rect.min.y, std::round(q.rect.min.y));
    }
  }
}

TEST_F(TextDrawing, GlyphsComeFromTheAtlasTextureOfTheirSize) {
  MakeText("Ride", {400, 200}, 30);
  const Quads glyphs = WithColor(Frame(), kInk);
  ASSERT_EQ(glyphs.size(), 4u);
  const std::shared_ptr<Texture>& atlas = Font::Default()->Atlas(30).texture();
  for (const Quad& q : glyphs) {
    EXPECT_EQ(q.texture, atlas);
    // The uv rect covers as many texels as the quad has pixels (drawn one to one).
    EXPECT_NEAR(q.uv.size.x * static_cast<float>(atlas->width()), q.rect.size.x, 1e-2);
    EXPECT_NEAR(q.uv.size.y * static_cast<float>(atlas->height()), q.rect.size.y, 1e-2);
  }
}

TEST_F(TextDrawing, OutlineIsDrawnFirstInItsColourAndScalesWithTheCanvas) {
  Text* text = MakeText("KMH");
  text->outlineWidth = 2.0f;
  text->outlineColor = Color(0.0f, 0.0f, 0.0f, 0.8f);
  for (const float scale : {1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    Screen::SetSize(static_cast<int>(1280 * scale), static_cast<int>(720 * scale));
    const Quads quads = Frame();
    ASSERT_EQ(quads.size(), 6u);
    const std::shared_ptr<Texture>& atlas =
        Font::Default()->Atlas(static_cast<int>(30 * scale), static_cast<int>(2 * scale)).texture();
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_TRUE(SameColor(quads[i].color, text->outlineColor));
      EXPECT_TRUE(SameColor(quads[i + 3].color, kInk));
      EXPECT_EQ(quads[i].texture, atlas);
      // Each outline reaches the outline width past its letter on every side.
      const PixelRect& rim = quads[i].rect;
      const PixelRect& letter = quads[i + 3].rect;
      EXPECT_NEAR(letter.min.x - rim.min.x, 2.0f * scale, 1e-3);
      EXPECT_NEAR(rim.size.y - letter.size.y, 4.0f * scale, 1e-3);
    }
  }
}

TEST_F(TextDrawing, WrapAndBestFitKeepLongTextsInTheirBox) {
  const std::string message = "Enjoying the ride? Leave us five stars on the store";
  Text* text = MakeText(message, {300, 160}, 24);
  text->alignment = TextAnchor::UpperLeft;
  const Rect r = RectOf(text);

  text->wrap = false;
  const PixelRect oneLine = Extent(WithColor(Frame(), kInk));
  EXPECT_GT(oneLine.size.x, r.size.x);
  EXPECT_LT(oneLine.size.y, 40.0f);

  text->wrap = true;
  const PixelRect wrapped = Extent(WithColor(Frame(), kInk));
  EXPECT_TRUE(Inside(wrapped, r));
  EXPECT_GT(wrapped.size.y, 1.8f * oneLine.size.y);

  // Too long for the box at 24 px: best fit shrinks it until it fits.
  text->text = message + " " + message + " " + message;
  text->bestFit = true;
  text->bestFitMinSize = 8;
  text->bestFitMaxSize = 24;
  const Quads fitted = WithColor(Frame(), kInk);
  EXPECT_TRUE(Inside(Extent(fitted), r));
  const Quads unfitted = [&] {
    text->bestFit = false;
    return WithColor(Frame(), kInk);
  }();
  EXPECT_FALSE(Inside(Extent(unfitted), r));
}

}  // namespace
}  // namespace ui_draw_testing
