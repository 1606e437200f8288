#pragma once
// Draws one widget object of a canvas into the 2D list: its images and texts in component order,
// and the parts the renderer draws itself for sliders, toggles and dropdowns. The object's first
// enabled Selectable decides the state: its Image is tinted for it (style::Tint), the keyboard
// focus adds a ring, and a disabled widget fades what lies under it.

#include "engine/core/game_object.h"
#include "engine/render/draw_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui_draw/focus_ring.h"
#include "engine/ui_draw/picture_cache.h"

namespace engine::ui {

class Image;
class Slider;
class Toggle;
class Dropdown;
class DropdownItem;

class WidgetPainter {
 public:
  WidgetPainter(Draw2D& draw, PictureCache& pictures, FocusRing& ring)
      : draw_(draw), pictures_(pictures), ring_(ring) {}

  // `rect` is the object's screen rectangle, `scale` pixels per reference pixel and `alpha` what
  // its parents pass down. Returns the alpha for its children.
  float Paint(const GameObject& object, const Rect& rect, float scale, float alpha);

 private:
  struct Widget {
    Rect rect;
    float scale;
    float alpha;
    SelectionState state;
  };

  void DrawImage(const Image& image, const Widget& w, bool tinted);
  void DrawSlider(const Slider& slider, const Widget& w);
  void DrawToggle(const Toggle& toggle, const Widget& w);
  void DrawArrow(const Dropdown& dropdown, const Widget& w);
  void DrawRow(const DropdownItem& row, const Widget& w);
  void Ring(const Rect& around, float cornerRadius, const Widget& w);
  static Color Faded(Color color, float alpha);

  Draw2D& draw_;
  PictureCache& pictures_;
  FocusRing& ring_;
};

}  // namespace engine::ui
