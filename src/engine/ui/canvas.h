#pragma once
// The root of a screen overlay. Its rectangle is the whole window; widgets under it are laid out
// in reference pixels and scaled to the window:
//   scaleFactor = 2 ^ lerp(log2(width / 1280), log2(height / 720), matchWidthOrHeight)
// so 0 keeps the reference width across the window, 1 the height, and 0.5 (the default) splits
// the difference on phones with other aspect ratios. Canvases with a higher sortOrder lie on top;
// among equal ones, the later made. A canvas inside another canvas is only a container.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

class Canvas : public Component {
 public:
  Vector2 referenceResolution{1280.0f, 720.0f};
  float matchWidthOrHeight = 0.5f;
  int sortOrder = 0;

  // Pixels per reference pixel at the current window size.
  float scaleFactor() const;
  Rect pixelRect() const;
  // The outermost enabled canvas above or on this one's object.
  bool isRootCanvas() const;

  // Brings up the event system and the interface drawing, so pointers reach this canvas and it
  // shows without any set-up.
  void Awake() override;
};

// The outermost enabled canvas at or above the object, or null.
Canvas* RootCanvasOf(const GameObject* object);

}  // namespace engine::ui
