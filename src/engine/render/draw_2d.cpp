/*
 * Collects rectangles and textured quads in call order; both public calls go through Add, which
 * drops the invisible ones.
 */
#include "engine/render/draw_2d.h"

#include <algorithm>

namespace engine {

void Draw2D::FillRect(const PixelRect& rect, const Color& color, float cornerRadius) {
  Add({rect, {{0.0f, 0.0f}, {1.0f, 1.0f}}, color, cornerRadius, nullptr});
}

void Draw2D::DrawTexture(const PixelRect& rect, std::shared_ptr<Texture> texture, const Color& tint,
                         const PixelRect& uv, float cornerRadius) {
  if (!texture) return;
  Add({rect, uv, tint, cornerRadius, std::move(texture)});
}

void Draw2D::Add(Quad quad) {
  // Negated comparisons also drop NaN sizes. Past this line both sides are positive, so the clamp
  // below has a valid range.
  if (!(quad.rect.size.x > 0.0f) || !(quad.rect.size.y > 0.0f) || quad.color.a <= 0.0f) return;
  quad.cornerRadius = std::clamp(quad.cornerRadius, 0.0f, 0.5f * std::min(quad.rect.size.x, quad.rect.size.y));
  quads_.push_back(std::move(quad));
}

}  // namespace engine
