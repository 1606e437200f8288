#pragma once
// A picture (or a plain coloured box when it has none).

#include <memory>
#include <string>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

// A picture by name, which the renderer loads from the packed assets, or a texture made at run
// time (a downloaded picture), which takes precedence. Width and height are its size in pixels
// (0: the texture's own).
struct Sprite {
  std::string name;
  int width = 0;
  int height = 0;
  std::shared_ptr<Texture> texture{};

  bool empty() const { return name.empty() && !texture; }
  bool operator==(const Sprite&) const = default;
};

class Image : public Graphic {
 public:
  Sprite sprite;
  // Draw the picture at its own aspect ratio inside the rectangle instead of stretching it.
  bool preserveAspect = false;
  // Rounded corners, in reference pixels (scaled with the canvas like every size).
  float cornerRadius = 0.0f;
};

}  // namespace engine::ui
