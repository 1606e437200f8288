/*
 * Works out widget rectangles in pixels from anchors, pivot and canvas scale. PlacementOf climbs
 * to the root canvas, or to the whole screen outside one, and applies Place for each RectTransform
 * on the way back down. Nothing is cached, so a change shows at the next query.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/ui/canvas.h"

namespace engine::ui {

void RectTransform::StretchToParent() {
  anchorMin = {0.0f, 0.0f};
  anchorMax = {1.0f, 1.0f};
  anchoredPosition = {0.0f, 0.0f};
  sizeDelta = {0.0f, 0.0f};
}

Rect RectTransform::Place(const Rect& parent, float scale) const {
  const Vector2 lo = parent.min + parent.size * anchorMin;
  const Vector2 hi = parent.min + parent.size * anchorMax;
  const Vector2 size = hi - lo + sizeDelta * scale;
  const Vector2 pivotPoint = lo + (hi - lo) * pivot + anchoredPosition * scale;
  // In a parent from 0 to 1000 px, centre anchors and pivot, sizeDelta 100 and scale 2 give size
  // 200, pivot point 500 and min 400.
  return {pivotPoint - size * pivot, size};
}

Rect WholeScreen() {
  return {{0.0f, 0.0f}, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}};
}

Rect RectTransform::screenRect() const { return PlacementOf(gameObject()).rect; }

Placement PlacementOf(const GameObject* object) {
  const Canvas* canvas = object->GetComponent<Canvas>();
  if (canvas && canvas->isRootCanvas()) return {canvas->pixelRect(), canvas->scaleFactor()};
  const Transform* parent = object->transform()->parent();
  Placement p = parent ? PlacementOf(parent->gameObject()) : Placement{WholeScreen(), 1.0f};
  if (const RectTransform* rt = object->GetComponent<RectTransform>()) p.rect = rt->Place(p.rect, p.scale);
  return p;
}

}  // namespace engine::ui
