#pragma once
// A picture (or a plain coloured box when it has none).

#include <string>

#include "engine/ui/graphic.h"

namespace engine::ui {

// A picture by name; the renderer loads it. Width and height are its size in pixels.
struct Sprite {
  std::string name;
  int width = 0;
  int height = 0;

  bool empty() const { return name.empty(); }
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
