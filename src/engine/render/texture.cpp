/*
 * Keeps a picture's pixels in memory together with one rectangle that covers the edits not yet
 * collected. Create() checks size and data before constructing, Update() copies rows in and widens
 * the rectangle, and TakeChangedArea() hands it over and empties it. The rectangle may also cover
 * texels that did not change.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

// The smallest rectangle holding both: 2 x 2 at (0, 0) and 1 x 1 at (5, 5) give 6 x 6 at (0, 0).
TexelRect Union(const TexelRect& a, const TexelRect& b) {
  const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const int x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

Texture::Texture(int width, int height, std::vector<uint8_t> pixels)
    : width_(width), height_(height), pixels_(std::move(pixels)), changed_(TexelRect{0, 0, width, height}) {}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::span<const uint8_t> rgba) {
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    Log::Error("A texture of " + std::to_string(width) + " x " + std::to_string(height) +
               " pixels was refused (each side must be 1 to " + std::to_string(kMaxSide) + ")");
    return nullptr;
  }
  const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  if (!rgba.empty() && rgba.size() != bytes) {
    Log::Error("A texture of " + std::to_string(width) + " x " + std::to_string(height) + " was given " +
               std::to_string(rgba.size()) + " bytes of pixels instead of " + std::to_string(bytes));
    return nullptr;
  }
  std::vector<uint8_t> pixels =
      rgba.empty() ? std::vector<uint8_t>(bytes, 0) : std::vector<uint8_t>(rgba.begin(), rgba.end());
  // The constructor is private, so std::make_shared could not call it.
  return std::shared_ptr<Texture>(new Texture(width, height, std::move(pixels)));
}

bool Texture::Update(const TexelRect& area, std::span<const uint8_t> rgba) {
  const bool inside = area.width > 0 && area.height > 0 && area.x >= 0 && area.y >= 0 &&
                      area.x + area.width <= width_ && area.y + area.height <= height_;
  // Computed only for a valid area, since a negative side would turn into a huge size_t.
  const size_t bytes = inside ? static_cast<size_t>(area.width) * static_cast<size_t>(area.height) * 4 : 0;
  if (!inside || rgba.size() != bytes) {
    Log::Error("A texture update outside the " + std::to_string(width_) + " x " + std::to_string(height_) +
               " texture or with the wrong number of bytes was ignored");
    return false;
  }
  const size_t row = static_cast<size_t>(area.width) * 4;
  for (int r = 0; r < area.height; ++r) {
    // The source rows are packed, while the target advances by the full texture width: in a
    // texture 8 wide, an area at (2, 1) starts at byte 40 and its next row at 72.
    const size_t dst =
        (static_cast<size_t>(area.y + r) * static_cast<size_t>(width_) + static_cast<size_t>(area.x)) * 4;
    std::memcpy(pixels_.data() + dst, rgba.data() + static_cast<size_t>(r) * row, row);
  }
  changed_ = changed_ ? Union(*changed_, area) : area;
  return true;
}

// Taking the area also resets it, so a second call without an Update between returns nothing; a
// caller that drops the result loses track of those edits.
std::optional<TexelRect> Texture::TakeChangedArea() {
  std::optional<TexelRect> out = changed_;
  changed_.reset();
  return out;
}

}  // namespace engine
