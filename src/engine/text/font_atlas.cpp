/*
 * Rasterises glyphs and packs them on horizontal shelves in a bitmap of one byte per texel. Code
 * points lead to a glyph index through glyphOf_, and the index to a Glyph through glyphs_, so
 * several code points can share one image. Add draws what is missing, then either blits just the
 * new images or, when one finds no room, has Repack lay out everything again. images_ keeps the
 * rows for that purpose, and each image points at the GlyphImage in glyphs_ that receives its uv
 * rect; unordered_map keeps those addresses fixed as it grows.
 */
#include "engine/text/font_atlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"
#include "engine/text/utf8.h"

namespace engine {

namespace {

// Empty texels around every image, so bilinear sampling never picks up a neighbour.
constexpr int kPadding = 2;
// Doubling from here must land exactly on kMaxSide, because Repack tests for equality: 256, 512,
// 1024, 2048, 4096.
constexpr int kFirstSide = 256;

std::u32string LanguageLetters() {
  std::u32string letters;
  for (char32_t c = 0x20; c < 0x7F; ++c) letters += c;
  for (char32_t c = 0xA0; c <= 0x17F; ++c) letters += c;
  letters += U"–—‘’‚“”„•…‹›€™";
  letters += kReplacementCharacter;
  return letters;
}

}  // namespace

FontAtlas::FontAtlas(const Font& font, int pixelSize, int outline)
    : font_(font), pixelSize_(pixelSize), outline_(outline), scale_(font.Scale(static_cast<float>(pixelSize))) {
  width_ = height_ = kFirstSide;
  // The bitmap must have its size before Add runs, since Blit writes straight into it.
  pixels_.assign(static_cast<size_t>(width_) * height_, 0);
  Add(LanguageLetters());
}

void FontAtlas::Prepare(std::u32string_view codePoints) {
  std::u32string missing;
  for (char32_t c : codePoints) {
    if (!Contains(c) && missing.find(c) == std::u32string::npos) missing += c;
  }
  if (!missing.empty()) Add(missing);
}

// The reference stays usable as more glyphs are added, but a later re-pack rewrites the uv rects
// behind it.
const Glyph& FontAtlas::GetGlyph(char32_t codePoint) {
  if (!Contains(codePoint)) Add(std::u32string_view(&codePoint, 1));
  return glyphs_.at(glyphOf_.at(codePoint));
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
  return font_.Kerning(font_.GlyphIndex(left), font_.GlyphIndex(right)) * scale_;
}

void FontAtlas::Add(std::u32string_view codePoints) {
  const size_t firstNew = images_.size();
  for (char32_t c : codePoints) {
    if (Contains(c)) continue;
    const int index = font_.GlyphIndex(c);
    // Recorded before drawing, so blank glyphs, and those later dropped for lack of room, count as
    // present and are not tried again.
    glyphOf_[c] = index;
    auto [it, fresh] = glyphs_.try_emplace(index);
    if (!fresh) continue;  // another code point drawn with the same glyph (the replacement)
    Glyph& glyph = it->second;
    glyph.index = index;
    glyph.advance = font_.Advance(index) * scale_;
    GlyphBitmap bitmap = font_.Rasterize(index, scale_);
    if (bitmap.width == 0) continue;  // blank, like a space
    glyph.fill.size = {bitmap.width, bitmap.height};
    // Turns the rasteriser's y-down top edge into a y-up bottom edge: top -11 with height 15 gives
    // -4, a descender 4 px below the baseline.
    glyph.fill.bearing = {bitmap.left, -(bitmap.top + bitmap.height)};
    if (outline_ > 0) {
      // Dilate reads the coverage, so it has to run before the fill image below moves that buffer
      // away.
      images_.push_back(Dilate(bitmap, &glyph.outline));
      glyph.outline.size = {images_.back().width, images_.back().height};
      glyph.outline.bearing = glyph.fill.bearing - Vector2(static_cast<float>(outline_));
    }
    images_.push_back({bitmap.width, bitmap.height, std::move(bitmap.coverage), 0, 0, &glyph.fill});
  }
  // Only blank glyphs came in: their advances are stored, but pixels and version stay as they
  // were.
  if (images_.size() == firstNew) return;

  // Stops at the first image without room. Those already placed need no undoing, because Repack
  // clears the shelves and places all images anew.
  const bool placed = std::all_of(images_.begin() + static_cast<std::ptrdiff_t>(firstNew), images_.end(),
                                  [this](Image& image) { return Place(image); });
  if (!placed) {
    Repack();
  } else {
    for (size_t i = firstNew; i < images_.size(); ++i) {
      Blit(images_[i]);
      UpdateUv(images_[i]);
    }
  }
  ++version_;
}

// Round-cornered dilation: every covered texel spreads its coverage to the texels within the
// outline width, fading over the last texel so the outline's edge stays smooth.
FontAtlas::Image FontAtlas::Dilate(const GlyphBitmap& bitmap, GlyphImage* target) const {
  const int n = outline_;
  Image out{bitmap.width + 2 * n, bitmap.height + 2 * n, {}, 0, 0, target};
  out.rows.assign(static_cast<size_t>(out.width) * out.height, 0);
  struct Spread {
    int dx, dy;
    int weight;  // 0..256
  };
  std::vector<Spread> spread;
  for (int dy = -n; dy <= n; ++dy) {
    for (int dx = -n; dx <= n; ++dx) {
      // Full weight up to n texels away, then a fade to zero at n + 1. With n = 2, offset (2, 0)
      // weighs 256, (2, 1) weighs 196 and (2, 2) weighs 44.
      const float weight = std::clamp(static_cast<float>(n) + 1.0f - std::hypot(float(dx), float(dy)), 0.0f, 1.0f);
      if (weight > 0.0f) spread.push_back({dx, dy, static_cast<int>(std::lround(weight * 256.0f))});
    }
  }
  const auto at = [&](int x, int y) -> uint8_t {
    if (x < 0 || y < 0 || x >= bitmap.width || y >= bitmap.height) return 0;
    return bitmap.coverage[static_cast<size_t>(y) * bitmap.width + x];
  };
  for (int y = 0; y < bitmap.height; ++y) {
    for (int x = 0; x < bitmap.width; ++x) {
      const uint8_t c = at(x, y);
      if (c == 0) continue;
      // A fully covered texel among fully covered ones spreads no further than its neighbours do.
      if (c == 255 && at(x - 1, y - 1) == 255 && at(x, y - 1) == 255 && at(x + 1, y - 1) == 255 &&
          at(x - 1, y) == 255 && at(x + 1, y) == 255 && at(x - 1, y + 1) == 255 && at(x, y + 1) == 255 &&
          at(x + 1, y + 1) == 255) {
        out.rows[static_cast<size_t>(y + n) * out.width + (x + n)] = 255;
        continue;
      }
      for (const Spread& s : spread) {
        uint8_t& d = out.rows[static_cast<size_t>(y + n + s.dy) * out.width + (x + n + s.dx)];
        // Taking the maximum keeps overlapping spreads from adding up and thickening soft edges.
        // Adding 128 rounds to nearest, and 255 at weight 256 stays 255.
        d = std::max(d, static_cast<uint8_t>((c * s.weight + 128) >> 8));
      }
    }
  }
  return out;
}

// Takes the first shelf that is tall and wide enough, else opens one above the last. A first image
// of 10 by 12 sits at (2, 2) and opens a shelf of height 14; the next shelf starts at y 16. On
// failure neither the image nor the shelves change.
bool FontAtlas::Place(Image& image) {
  const int w = image.width + kPadding, h = image.height + kPadding;
  for (Shelf& shelf : shelves_) {
    if (h <= shelf.height && shelf.x + w <= width_) {
      image.x = shelf.x;
      image.y = shelf.y;
      shelf.x += w;
      return true;
    }
  }
  const int top = shelves_.empty() ? kPadding : shelves_.back().y + shelves_.back().height;
  if (top + h > height_ || kPadding + w > width_) return false;
  shelves_.push_back({top, h, kPadding + w});
  image.x = kPadding;
  image.y = top;
  return true;
}

void FontAtlas::Repack() {
  // With the tallest first, a shelf's opening image is at least as high as those that follow, so
  // little height is wasted.
  std::stable_sort(images_.begin(), images_.end(), [](const Image& a, const Image& b) { return a.height > b.height; });
  std::vector<bool> fits(images_.size());
  // The first pass retries the current size, since sorting alone may make room. After that width
  // and height double in turn: 256 by 256, 512 by 256, 512 by 512.
  for (;;) {
    shelves_.clear();
    for (size_t i = 0; i < images_.size(); ++i) fits[i] = Place(images_[i]);
    const auto left = std::count(fits.begin(), fits.end(), false);
    if (left == 0) break;
    if (width_ == kMaxSide && height_ == kMaxSide) {
      Log::Error("Font " + font_.name() + " at " + std::to_string(pixelSize_) + " px: the glyph atlas is full; " +
                 std::to_string(left) + " glyph images are left out");
      size_t kept = 0;
      for (size_t i = 0; i < images_.size(); ++i) {
        if (!fits[i]) {
          *images_[i].target = {};
        } else if (kept++ != i) {
          images_[kept - 1] = std::move(images_[i]);
        }
      }
      images_.resize(kept);
      break;
    }
    if (width_ == height_) {
      width_ *= 2;
    } else {
      height_ *= 2;
    }
  }
  pixels_.assign(static_cast<size_t>(width_) * height_, 0);
  for (const Image& image : images_) {
    Blit(image);
    UpdateUv(image);
  }
}

void FontAtlas::Blit(const Image& image) {
  for (int row = 0; row < image.height; ++row) {
    // Image rows run downwards and atlas rows upwards: with y 2 and height 12, row 0 lands on 13
    // and row 11 on 2.
    const int y = image.y + image.height - 1 - row;
    std::memcpy(&pixels_[static_cast<size_t>(y) * width_ + image.x],
                &image.rows[static_cast<size_t>(row) * image.width], static_cast<size_t>(image.width));
  }
}

// Divides by the current atlas size, so it must run after any growth has finished.
void FontAtlas::UpdateUv(const Image& image) {
  const Vector2 atlas{width_, height_};
  image.target->uvMin = Vector2(image.x, image.y) / atlas;
  image.target->uvMax = Vector2(image.x + image.width, image.y + image.height) / atlas;
}

}  // namespace engine
