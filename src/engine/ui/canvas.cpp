/*
 * Works out a canvas's scale from the screen size and finds the root canvas of a hierarchy. Both
 * searches climb the Transform parents and ignore disabled canvases.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/event_system.h"
#include "engine/ui_draw/interface_renderer.h"

namespace engine::ui {

float Canvas::scaleFactor() const {
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  // Blending logarithms lets opposite ratios cancel: twice the reference width and half its height
  // at a match of 0.5 give 1, not 1.25.
  const float byWidth = std::log2(static_cast<float>(Screen::width()) / referenceResolution.x);
  const float byHeight = std::log2(static_cast<float>(Screen::height()) / referenceResolution.y);
  return std::exp2(Mathf::Lerp(byWidth, byHeight, matchWidthOrHeight));
}

Rect Canvas::pixelRect() const { return WholeScreen(); }

bool Canvas::isRootCanvas() const {
  if (!enabled()) return false;
  for (const Transform* t = transform()->parent(); t; t = t->parent()) {
    const Canvas* above = t->gameObject()->GetComponent<Canvas>();
    if (above && above->enabled()) return false;
  }
  return true;
}

Canvas* RootCanvasOf(const GameObject* object) {
  Canvas* root = nullptr;
  for (const Transform* t = object->transform(); t; t = t->parent()) {
    Canvas* c = t->gameObject()->GetComponent<Canvas>();
    // Overwritten on the way up, so the topmost enabled canvas wins, the object's own included.
    if (c && c->enabled()) root = c;
  }
  return root;
}

void Canvas::Awake() {
  EventSystem::Get();
  InterfaceRenderer::Get();
}

}  // namespace engine::ui
