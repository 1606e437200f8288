#pragma once
// The ring around the widget that has the keyboard focus. The 2D list only fills shapes, so the
// ring is four straight bars and four corners cut from a small ring picture, one per corner size
// in use; the inside stays clear whatever the widget looks like.

#include <map>
#include <memory>
#include <utility>

#include "engine/render/draw_2d.h"

namespace engine::ui {

class FocusRing {
 public:
  // Around `rect` (pixels) whose own corners have `cornerRadius`, `gap` pixels out, `width` wide.
  void Draw(Draw2D& draw, const PixelRect& rect, float cornerRadius, float gap, float width, const Color& color);

 private:
  const std::shared_ptr<Texture>& Corners(int radius, int width);

  std::map<std::pair<int, int>, std::shared_ptr<Texture>> corners_;
};

}  // namespace engine::ui
