#pragma once
// The glyphs of one font at one pixel size, packed into a single-channel coverage bitmap.
//
// Made with the letters of the game's languages (English, Spanish, French, German, Portuguese:
// printable ASCII, Latin-1, Latin Extended-A and typographic punctuation such as € ’ “ ” …);
// any other code point is added the first time it is asked for. When a glyph no longer fits, the
// bitmap grows and every glyph is packed again, so uv rects move: whoever caches quads or uploads
// the bitmap compares version(), which changes whenever the pixels or the rects do.
//
// Outline: with an outline width N, every glyph also has a second image, its coverage dilated by
// N pixels with round corners. Drawn first in the outline colour, under the ordinary glyph, it
// gives outlined text with the same plain textured-quad drawing as any other text.
//
// Rows run bottom to top and uv (0, 0) is the bottom-left corner, as in Texture.

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/text/font.h"

namespace engine {

class Texture;

// Where one glyph image lies in the atlas and where it goes relative to the pen (pixels, y up):
// its bottom-left corner is at pen + bearing.
struct GlyphImage {
  Vector2 uvMin{0.0f};
  Vector2 uvMax{0.0f};
  Vector2 size{0.0f};
  Vector2 bearing{0.0f};
};

struct Glyph {
  int index = 0;         // the font's glyph index (the replacement's for code points it lacks)
  float advance = 0.0f;  // pixels
  GlyphImage fill;
  GlyphImage outline;  // empty without an outline width
};

class FontAtlas {
 public:
  static constexpr int kMaxSide = 4096;

  FontAtlas(const Font& font, int pixelSize, int outline);

  int pixelSize() const { return pixelSize_; }
  int outline() const { return outline_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  uint64_t version() const { return version_; }

  bool Contains(char32_t codePoint) const { return glyphOf_.contains(codePoint); }
  // Adds the missing ones in one go, so a new string re-packs the atlas at most once.
  void Prepare(std::u32string_view codePoints);
  // Bakes the glyph now if needed. A glyph that no longer fits even at kMaxSide keeps its advance
  // but has no image (one error line).
  const Glyph& GetGlyph(char32_t codePoint);
  // Pixels to add between two glyphs.
  float Kerning(char32_t left, char32_t right) const;

  // The atlas as an RGBA texture for drawing (white, alpha = coverage), brought up to date on each
  // call. Glyphs added to free space update it in place; when the atlas was re-packed or grew, a new
  // texture is made, so quads and meshes built against the old uvs keep the pixels they expect.
  const std::shared_ptr<Texture>& texture();

 private:
  struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rows;  // top to bottom
    int x = 0, y = 0;           // place in the atlas (bottom-left), once packed
    GlyphImage* target = nullptr;
  };
  struct Shelf {
    int y, height, x;
  };

  void Add(std::u32string_view codePoints);
  Image Dilate(const GlyphBitmap& bitmap, GlyphImage* target) const;
  bool Place(Image& image);
  // Packs every image again, tallest first, into the smallest size that takes them all.
  void Repack();
  void Blit(const Image& image);
  void UpdateUv(const Image& image);

  const Font& font_;
  int pixelSize_;
  int outline_;
  float scale_;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 0;
  std::unordered_map<char32_t, int> glyphOf_;
  std::unordered_map<int, Glyph> glyphs_;
  std::vector<Image> images_;
  std::vector<Shelf> shelves_;
  std::shared_ptr<Texture> texture_;
  uint64_t textureVersion_ = 0;
};

}  // namespace engine
