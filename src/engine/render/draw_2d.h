#pragma once
// Flat drawing over the 3D scene: filled rectangles (optionally with rounded corners) and textured
// quads, in pixels with the origin at the bottom-left corner. Everything submitted in a frame is
// drawn after every camera, in submission order, alpha-blended, and then forgotten.
//
// Interface, text and overlay drawing register passes on the RenderService, which call into this
// list while the frame is drawn; code can also submit directly during the frame.

#include <memory>
#include <vector>

#include "engine/render/color.h"
#include "engine/render/texture.h"

namespace engine {

struct PixelRect {
  Vector2 min{0.0f};
  Vector2 size{0.0f};
};

class Draw2D {
 public:
  struct Quad {
    PixelRect rect;
    PixelRect uv{{0.0f, 0.0f}, {1.0f, 1.0f}};
    Color color{1.0f};
    float cornerRadius = 0.0f;
    std::shared_ptr<Texture> texture;  // null: plain colour
  };

  // Corner radii larger than half the shorter side are reduced to it.
  void FillRect(const PixelRect& rect, const Color& color, float cornerRadius = 0.0f);
  // `uv` picks the part of the texture (0..1, origin bottom-left); `tint` multiplies it.
  void DrawTexture(const PixelRect& rect, std::shared_ptr<Texture> texture, const Color& tint = Color(1.0f),
                   const PixelRect& uv = {{0.0f, 0.0f}, {1.0f, 1.0f}}, float cornerRadius = 0.0f);

  const std::vector<Quad>& quads() const { return quads_; }
  void Clear() { quads_.clear(); }

 private:
  void Add(Quad quad);
  std::vector<Quad> quads_;
};

}  // namespace engine
