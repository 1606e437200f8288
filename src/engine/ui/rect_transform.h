#pragma once
// Where a widget sits on its canvas: anchors as fractions of the parent's rectangle, a pivot as a
// fraction of its own, and an offset and size change in canvas units (1280 x 720 reference
// pixels, see canvas.h). Screen rectangles are in pixels with the origin bottom-left and y up.
// Rotation and scale of the object's Transform are not applied to widgets.
//
// size = (anchorMax - anchorMin) * parent size + sizeDelta
// pivot point = parent min + lerp(anchorMin, anchorMax, pivot) * parent size + anchoredPosition

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine::ui {

struct Rect {
  Vector2 min{0.0f};
  Vector2 size{0.0f};

  Vector2 max() const { return min + size; }
  Vector2 center() const { return min + size * 0.5f; }
  // Edges included.
  bool Contains(Vector2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
};

class RectTransform : public Component {
 public:
  // The defaults: a 100 x 100 box centred on the parent.
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{0.0f, 0.0f};
  Vector2 sizeDelta{100.0f, 100.0f};

  // Covers the parent's rectangle exactly.
  void StretchToParent();

  // In pixels, measured through the parents up to the canvas. An object without a RectTransform
  // covers its parent's rectangle; outside any canvas the parent is the whole screen at scale 1.
  Rect screenRect() const;
  bool Contains(Vector2 screenPoint) const { return screenRect().Contains(screenPoint); }

  // This rectangle inside `parent` (pixels) at `scale` pixels per canvas unit.
  Rect Place(const Rect& parent, float scale) const;
};

// The window in pixels.
Rect WholeScreen();

struct Placement {
  Rect rect;
  float scale = 1.0f;
};

// The screen rectangle an object's widgets occupy and the pixels per canvas unit there.
Placement PlacementOf(const GameObject* object);

}  // namespace engine::ui
