/*
 * Plays pointer actions by sending positions to the EventSystem, which decides what they hit. The
 * helpers compare the widget it reports with the one asked for, and that gives their result.
 * SelectOption is built from two clicks, one to open the dropdown and one on the row.
 */
#include "engine/ui/ui_simulation.h"

#include <string>

#include "engine/core/log.h"
#include "engine/ui/dropdown_item.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {
namespace {

Rect RectOf(const Selectable* widget) { return PlacementOf(widget->gameObject()).rect; }

}  // namespace

void detail::ReportNotFound(std::string_view objectName) {
  Log::Error("ui::Find: no widget of the asked kind on an object named '" + std::string(objectName) + "'");
}

bool Click(Selectable* widget, int pointerId) {
  if (!widget) return false;
  EventSystem& events = EventSystem::Get();
  const Vector2 at = RectOf(widget).center();
  events.PointerDown(pointerId, at);
  // Released even when the press landed on something else, so the simulated pointer is not left
  // down.
  return events.PointerUp(pointerId, at) == widget;
}

bool PointerDown(Selectable* widget, int pointerId) {
  return widget && EventSystem::Get().PointerDown(pointerId, RectOf(widget).center()) == widget;
}

bool PointerUp(Selectable* widget, int pointerId) {
  if (!widget) return false;
  EventSystem& events = EventSystem::Get();
  // Asked before the release, which ends the hold.
  const bool held = events.pressedBy(pointerId) == widget;
  events.PointerUp(pointerId, RectOf(widget).center());
  return held;
}

bool DragSlider(Slider* slider, float value, int pointerId) {
  if (!slider) return false;
  const Rect r = RectOf(slider);
  const float y = r.center().y;
  // With a range of 0 to 10 on a 200-pixel rectangle, 2.5 lies 50 pixels from the left edge.
  auto xOf = [&](float v) { return r.min.x + r.size.x * Mathf::InverseLerp(slider->minValue, slider->maxValue, v); };
  EventSystem& events = EventSystem::Get();
  // A press already sets the value, so it goes where the current value lies and leaves the change
  // to the move.
  if (events.PointerDown(pointerId, {xOf(slider->value()), y}) != slider) {
    events.PointerUp(pointerId, {xOf(slider->value()), y}, true);
    return false;
  }
  events.PointerMove(pointerId, {xOf(value), y});
  events.PointerUp(pointerId, {xOf(value), y});
  return true;
}

bool SelectOption(Dropdown* dropdown, int index) {
  if (!dropdown || index < 0 || index >= static_cast<int>(dropdown->options.size())) return false;
  if (!dropdown->isExpanded() && !Click(dropdown)) return false;
  GameObject* list = dropdown->list();
  if (!list || index >= list->transform()->childCount()) return false;
  return Click(list->transform()->GetChild(index)->gameObject()->GetComponent<DropdownItem>());
}

}  // namespace engine::ui
