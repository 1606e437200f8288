#pragma once
// An RGBA8 picture for the renderer. The pixels stay on the CPU as well, so a texture works
// without a GPU (headless runs, tests) and what it holds can always be read.
// Dropping the last shared_ptr destroys it; the renderer frees its GPU copy on the next frame.
// Rows run bottom to top, like screen coordinates.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace engine {

// A rectangle of texels, origin bottom-left.
struct TexelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class Texture {
 public:
  static constexpr int kMaxSide = 4096;

  // `rgba` is width * height * 4 bytes, or empty for a transparent texture. Null (and one error
  // line) when the size is outside 1..kMaxSide or the pixel data has the wrong length.
  static std::shared_ptr<Texture> Create(int width, int height, std::span<const uint8_t> rgba = {});

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // Bilinear filtering (default); off for crisp pixel art and 1:1 interface pictures.
  bool smooth = true;

  // Replaces a rectangle of texels (e.g. glyphs added to a font atlas). False, and nothing
  // changes, when the rectangle leaves the texture or `rgba` is not width * height * 4 bytes.
  bool Update(const TexelRect& area, std::span<const uint8_t> rgba);

  // For the renderer: the area changed since the last call (all of it before the first upload).
  std::optional<TexelRect> TakeChangedArea();

 private:
  Texture(int width, int height, std::vector<uint8_t> pixels);

  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
  std::optional<TexelRect> changed_;
};

}  // namespace engine
