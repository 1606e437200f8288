/*
 * Draws a hollow rounded frame outside a rectangle. Draw snaps the frame to whole pixels, settles
 * the corner radius and bar width, and then places the corners and the bars between them. Corners
 * builds the ring picture the first time a radius and width are asked for and returns the stored
 * one afterwards.
 */
#include "engine/ui_draw/focus_ring.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::ui {

const std::shared_ptr<Texture>& FocusRing::Corners(int radius, int width) {
  // Adds an empty entry for a new key; if the texture cannot be created the entry stays null and
  // the next call tries again.
  auto& texture = corners_[{radius, width}];
  if (texture) return texture;
  // A whole ring of that radius; each corner uses one quarter of it.
  const int side = radius * 2;
  std::vector<uint8_t> rgba(static_cast<size_t>(side) * static_cast<size_t>(side) * 4, 255);
  const float outer = static_cast<float>(radius), inner = static_cast<float>(radius - width);
  for (int y = 0; y < side; ++y) {
    for (int x = 0; x < side; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - outer, static_cast<float>(y) + 0.5f - outer);
      // Both edges fade over one pixel. With radius 10 and width 3, a distance of 8.5 gives full
      // coverage, 10 gives half and 6.5 gives none.
      const float coverage = std::clamp(outer - d + 0.5f, 0.0f, 1.0f) * std::clamp(d - inner + 0.5f, 0.0f, 1.0f);
      rgba[(static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)) * 4 + 3] =
          static_cast<uint8_t>(std::lround(coverage * 255.0f));
    }
  }
  texture = Texture::Create(side, side, rgba);
  if (texture) texture->smooth = false;  // drawn texel for pixel
  return texture;
}

void FocusRing::Draw(Draw2D& draw, const PixelRect& rect, float cornerRadius, float gap, float width,
                     const Color& color) {
  const float reach = gap + width;
  // Whole pixels, so the corner texels land one to one on the screen.
  const Vector2 lo = glm::floor(rect.min - reach);
  const Vector2 hi = glm::ceil(rect.min + rect.size + reach);
  const Vector2 size = hi - lo;
  const int w = std::max(1, static_cast<int>(std::lround(width)));
  const int widest = static_cast<int>(std::min(size.x, size.y) / 2.0f);
  // Too small to hold its own bars. Returning here also keeps the clamp below from getting a low
  // bound above its high one.
  if (widest < w) return;
  // A widget corner of 6 with gap 3 and width 3 gives a ring radius of 12.
  const int radius = std::clamp(static_cast<int>(std::lround(cornerRadius + reach)), w, widest);
  const auto r = static_cast<float>(radius), t = static_cast<float>(w);

  if (const auto& corners = Corners(radius, w)) {
    const struct {
      Vector2 at;
      Vector2 uv;
    } quarters[] = {
        {lo, {0.0f, 0.0f}}, {{hi.x - r, lo.y}, {0.5f, 0.0f}}, {{lo.x, hi.y - r}, {0.0f, 0.5f}}, {hi - r, {0.5f, 0.5f}}};
    for (const auto& q : quarters) draw.DrawTexture({q.at, {r, r}}, corners, color, {q.uv, {0.5f, 0.5f}});
  }
  // The bars stop where the corners begin, so a translucent colour is not laid down twice.
  draw.FillRect({{lo.x + r, lo.y}, {size.x - 2.0f * r, t}}, color);
  draw.FillRect({{lo.x + r, hi.y - t}, {size.x - 2.0f * r, t}}, color);
  draw.FillRect({{lo.x, lo.y + r}, {t, size.y - 2.0f * r}}, color);
  draw.FillRect({{hi.x - t, lo.y + r}, {t, size.y - 2.0f * r}}, color);
}

}  // namespace engine::ui
