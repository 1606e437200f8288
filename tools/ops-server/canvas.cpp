/*
 * Draws shapes and text into a float RGB buffer and encodes it as JPEG. The shape and text methods
 * work out how much of each pixel they cover, ask the Paint for the colour at the pixel's centre
 * and hand both to Blend, the one place that writes pixels. Later drawing lies over earlier
 * drawing, so the order of calls shapes the picture. Rounding to bytes waits until Jpeg.
 */
#include "ops-server/canvas.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace ops {
namespace {

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Rgba Mix(const Rgba& a, const Rgba& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

constexpr int kSubRows = 4;  // vertical samples per pixel row when filling polygons

}  // namespace

Paint Solid(Rgba colour) {
  return [colour](float, float) { return colour; };
}

// Above y0 the colour stays top and below y1 it stays bottom. With y0 = 100 and y1 = 300, y = 150
// gives t = 0.25, a quarter of the way to bottom.
Paint VerticalGradient(float y0, Rgba top, float y1, Rgba bottom) {
  return [=](float, float y) { return Mix(top, bottom, Clamp01((y - y0) / (y1 - y0))); };
}

// Takes 0xRRGGBB: 0xFF8000 gives r = 1, g = 128/255, about 0.5, and b = 0.
Rgba Hex(unsigned rgb, float alpha) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, alpha};
}

std::optional<Typeface> Typeface::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Typeface face;
  face.data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (face.data_.empty()) return std::nullopt;
  const int offset = stbtt_GetFontOffsetForIndex(face.data_.data(), 0);
  // stbtt_InitFont keeps the pointer it is given, so data_ must be complete before this call and
  // must not be resized after it.
  if (offset < 0 || !stbtt_InitFont(&face.info_, face.data_.data(), offset)) return std::nullopt;
  return face;
}

float Typeface::Measure(std::string_view text, float pixelHeight) const {
  const float scale = stbtt_ScaleForPixelHeight(&info_, pixelHeight);
  float width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info_, text[i], &advance, &bearing);
    width += advance * scale;
    // Kerning belongs to a pair of letters, so the last one adds none. DrawText moves its pen by
    // the same sums, which lets Measure be used to place text.
    if (i + 1 < text.size()) width += stbtt_GetCodepointKernAdvance(&info_, text[i], text[i + 1]) * scale;
  }
  return width;
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 3, 0.0f) {}

// Pixels outside the canvas are dropped here, so callers may pass positions beyond its edges.
void Canvas::Blend(int x, int y, const Rgba& colour, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float a = Clamp01(coverage) * colour.a;
  if (a <= 0) return;
  float* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 3];
  // Moves the stored value towards the colour by the share a. Coverage 0.5 with alpha 0.5 gives a
  // = 0.25, so 0.2 painted with 1.0 becomes 0.4.
  p[0] += (colour.r - p[0]) * a;
  p[1] += (colour.g - p[1]) * a;
  p[2] += (colour.b - p[2]) * a;
}

void Canvas::Fill(const Paint& paint) {
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) Blend(x, y, paint(x + 0.5f, y + 0.5f), 1);
  }
}

// Scanline fill: each pixel row is sampled along kSubRows horizontal lines, and the widths covered
// on them add up to the pixel's coverage. The last point joins the first, so the outline need not
// be closed by the caller.
void Canvas::FillPolygon(const std::vector<Point>& points, const Paint& paint) {
  if (points.size() < 3) return;
  float top = points[0].y, bottom = points[0].y, left = points[0].x, right = points[0].x;
  for (const Point& p : points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
    left = std::min(left, p.x);
    right = std::max(right, p.x);
  }
  const int x0 = std::max(0, static_cast<int>(std::floor(left)));
  const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(right)));
  if (x0 > x1) return;
  std::vector<float> coverage(x1 - x0 + 1);
  std::vector<float> crossings;
  const int y0 = std::max(0, static_cast<int>(std::floor(top)));
  const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(bottom)));
  for (int row = y0; row <= y1; ++row) {
    std::fill(coverage.begin(), coverage.end(), 0.0f);
    for (int sub = 0; sub < kSubRows; ++sub) {
      // The lines lie at 0.125, 0.375, 0.625 and 0.875 of the row.
      const float y = row + (sub + 0.5f) / kSubRows;
      crossings.clear();
      for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& a = points[i];
        const Point& b = points[(i + 1) % points.size()];
        // Half-open on purpose: a line through a vertex shared by a rising pair of edges meets
        // just one of them, so crossings stay paired. Horizontal edges fail both tests, which also
        // keeps the division below from dividing by zero.
        if ((a.y <= y && y < b.y) || (b.y <= y && y < a.y))
          crossings.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
      }
      std::sort(crossings.begin(), crossings.end());
      // Even-odd spans, each pixel covered by the exact width of the span inside it.
      for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
        const float from = std::max(crossings[i], static_cast<float>(x0));
        const float to = std::min(crossings[i + 1], static_cast<float>(x1 + 1));
        for (int x = static_cast<int>(std::floor(from)); x < to; ++x) {
          // A span from 2.25 to 4.5 covers 0.75 of pixel 2, all of pixel 3 and half of pixel 4.
          const float inside = std::min(to, x + 1.0f) - std::max(from, static_cast<float>(x));
          if (inside > 0) coverage[x - x0] += inside / kSubRows;
        }
      }
    }
    // Blending waits for all the row's samples, so a translucent paint is laid on each pixel once.
    for (int x = x0; x <= x1; ++x) {
      if (coverage[x - x0] > 0) Blend(x, row, paint(x + 0.5f, row + 0.5f), coverage[x - x0]);
    }
  }
}

void Canvas::FillByDistance(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& distance,
                            const Paint& paint) {
  // One pixel more than the box on each side, clipped to the canvas, leaves room for the soft
  // edge.
  const int left = std::max(0, static_cast<int>(std::floor(x0)) - 1);
  const int right = std::min(width_ - 1, static_cast<int>(std::ceil(x1)) + 1);
  const int top = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  const int bottom = std::min(height_ - 1, static_cast<int>(std::ceil(y1)) + 1);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const float cx = x + 0.5f, cy = y + 0.5f;
      // A pixel centre right on the outline gets 0.5, one half a pixel inside gets 1 and one half
      // a pixel outside gets 0.
      const float coverage = Clamp01(0.5f - distance(cx, cy));
      if (coverage > 0) Blend(x, y, paint(cx, cy), coverage);
    }
  }
}

void Canvas::FillCircle(Point centre, float radius, const Paint& paint) {
  FillByDistance(
      centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius,
      [&](float x, float y) { return std::hypot(x - centre.x, y - centre.y) - radius; }, paint);
}

void Canvas::FillRoundedRect(float x0, float y0, float x1, float y1, float radius, const Paint& paint) {
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  // Half the size of the inner box that is left when the radius is taken off each side; the radius
  // should not exceed half the shorter side, or these turn negative.
  const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
  FillByDistance(
      x0, y0, x1, y1,
      [&](float x, float y) {
        // For a box of 100 by 40 from the origin with radius 10, hx = 40 and hy = 10. The centre
        // gives dx = -40 and dy = -10, so a distance of -20; the corner (100, 40) gives 14.1 - 10
        // = 4.1, which lies outside.
        const float dx = std::fabs(x - cx) - hx, dy = std::fabs(y - cy) - hy;
        const float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
        return outside + std::min(std::max(dx, dy), 0.0f) - radius;
      },
      paint);
}

void Canvas::DrawText(const Typeface& face, std::string_view text, float x, float baseline, float pixelHeight,
                      const Paint& paint) {
  const float scale = stbtt_ScaleForPixelHeight(&face.info_, pixelHeight);
  float pen = x;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int codepoint = static_cast<unsigned char>(text[i]);
    // The fraction goes into the glyph's rendering and the whole part into originX, so letters are
    // spaced to less than a pixel: pen 10.3 draws at column 10, shifted by 0.3.
    const float shiftX = pen - std::floor(pen);
    int w = 0, h = 0, offsetX = 0, offsetY = 0;
    unsigned char* glyph =
        stbtt_GetCodepointBitmapSubpixel(&face.info_, scale, scale, shiftX, 0, codepoint, &w, &h, &offsetX, &offsetY);
    const int originX = static_cast<int>(std::floor(pen)) + offsetX;
    // Rounded once for the whole text, so the letters share one pixel row as their baseline.
    const int originY = static_cast<int>(std::lround(baseline)) + offsetY;
    for (int gy = 0; gy < h; ++gy) {
      for (int gx = 0; gx < w; ++gx) {
        const float coverage = glyph[gy * w + gx] / 255.0f;
        if (coverage > 0) Blend(originX + gx, originY + gy, paint(originX + gx + 0.5f, originY + gy + 0.5f), coverage);
      }
    }
    stbtt_FreeBitmap(glyph, nullptr);
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&face.info_, codepoint, &advance, &bearing);
    pen += advance * scale;
    if (i + 1 < text.size()) pen += stbtt_GetCodepointKernAdvance(&face.info_, codepoint, text[i + 1]) * scale;
  }
}

std::string Canvas::Jpeg(int quality) const {
  std::vector<unsigned char> rgb(pixels_.size());
  std::transform(pixels_.begin(), pixels_.end(), rgb.begin(),
                 [](float v) { return static_cast<unsigned char>(std::lround(Clamp01(v) * 255)); });
  std::string bytes;
  // The encoder hands over its output in pieces through a plain C callback. A capturing lambda
  // would not convert to one, so the string travels as the context pointer.
  stbi_write_jpg_to_func(
      [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
      },
      &bytes, width_, height_, 3, rgb.data(), quality);
  return bytes;
}

}  // namespace ops
