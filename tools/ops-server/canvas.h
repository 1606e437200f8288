#pragma once
// A small anti-aliased RGB canvas for the house-ad posters: filled shapes painted with solid
// colours or gradients, text in a TrueType face, and JPEG output.

#include <stb/stb_truetype.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ops {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;  // 0..1
};

// The colour of a shape at a point.
using Paint = std::function<Rgba(float x, float y)>;
Paint Solid(Rgba colour);
Paint VerticalGradient(float y0, Rgba top, float y1, Rgba bottom);
Rgba Hex(unsigned rgb, float alpha = 1);

struct Point {
  float x = 0, y = 0;
};

class Typeface {
 public:
  // None when the file cannot be read or holds no font.
  static std::optional<Typeface> Load(const std::filesystem::path& file);

  // The advance width of `text` at `pixelHeight`.
  float Measure(std::string_view text, float pixelHeight) const;

  Typeface(Typeface&&) = default;  // the font record points into data_, whose buffer a move keeps
  Typeface& operator=(Typeface&&) = default;
  Typeface(const Typeface&) = delete;
  Typeface& operator=(const Typeface&) = delete;

 private:
  friend class Canvas;
  Typeface() = default;
  std::vector<unsigned char> data_;
  stbtt_fontinfo info_{};
};

class Canvas {
 public:
  Canvas(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  void Fill(const Paint& paint);
  void FillPolygon(const std::vector<Point>& points, const Paint& paint);
  void FillCircle(Point centre, float radius, const Paint& paint);
  void FillRoundedRect(float x0, float y0, float x1, float y1, float radius, const Paint& paint);
  // `text` left-aligned at `x`, its baseline at `baseline`; ASCII.
  void DrawText(const Typeface& face, std::string_view text, float x, float baseline, float pixelHeight,
                const Paint& paint);

  // The picture as a JPEG file's bytes.
  std::string Jpeg(int quality) const;

 private:
  void Blend(int x, int y, const Rgba& colour, float coverage);
  // Fills where `distance` (negative inside, in pixels) says, with a one-pixel soft edge.
  void FillByDistance(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& distance,
                      const Paint& paint);

  int width_;
  int height_;
  std::vector<float> pixels_;  // RGB, 0..1, row by row
};

}  // namespace ops
