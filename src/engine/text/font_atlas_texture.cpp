/*
 * Expands the coverage bitmap to RGBA and keeps the drawn texture in step with version_. It
 * compares the texture's alpha with the bitmap, then patches one rectangle if the size is equal
 * and each changed texel was blank, or else makes a new texture.
 */
#include <algorithm>

#include "engine/render/texture.h"
#include "engine/text/font_atlas.h"

namespace engine {
namespace {

std::vector<uint8_t> WhiteWithAlpha(const std::vector<uint8_t>& coverage, int width, const TexelRect& area) {
  std::vector<uint8_t> rgba(static_cast<size_t>(area.width) * static_cast<size_t>(area.height) * 4, 255);
  // Starts at the first alpha byte and moves on by four; the colour bytes keep their fill of 255.
  size_t out = 3;
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x, out += 4) {
      rgba[out] = coverage[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    }
  }
  return rgba;
}

}  // namespace

// Returns a reference to the member, so whoever needs the present texture after a re-pack must
// copy the pointer.
const std::shared_ptr<Texture>& FontAtlas::texture() {
  if (texture_ && textureVersion_ == version_) return texture_;
  textureVersion_ = version_;

  if (texture_ && texture_->width() == width_ && texture_->height() == height_) {
    // New glyphs placed in free space leave every inked texel as it was; a re-pack moves them.
    const std::vector<uint8_t>& old = texture_->pixels();
    // Starts inverted, so x1 stays -1 if nothing differs. Changes at (10, 4) and (30, 9) give a 21
    // by 6 area.
    int x0 = width_, y0 = height_, x1 = -1, y1 = -1;
    bool onlyBlankChanged = true;
    for (int y = 0; y < height_ && onlyBlankChanged; ++y) {
      for (int x = 0; x < width_; ++x) {
        const size_t i = static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x);
        const uint8_t before = old[i * 4 + 3];
        if (before == pixels_[i]) continue;
        if (before != 0) {
          onlyBlankChanged = false;
          break;
        }
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
    }
    if (onlyBlankChanged) {
      if (x1 >= 0) {
        const TexelRect area{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
        texture_->Update(area, WhiteWithAlpha(pixels_, width_, area));
      }
      return texture_;
    }
  }
  texture_ = Texture::Create(width_, height_, WhiteWithAlpha(pixels_, width_, {0, 0, width_, height_}));
  return texture_;
}

}  // namespace engine
