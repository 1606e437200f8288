/*
 * Keeps the set of pointers holding a widget, so that several fingers make one press: OnPress
 * comes with the first and OnRelease after the last.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

SelectionState Selectable::currentSelectionState() const {
  // The first match wins, so a pressed widget that also has the focus shows as Pressed.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (isPressed()) return SelectionState::Pressed;
  if (EventSystem::Get().focused() == this) return SelectionState::Selected;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

RectTransform* Selectable::rectTransform() const { return GetComponent<RectTransform>(); }

void Selectable::PointerDown(int pointerId, Vector2 position) {
  if (std::find(pressedBy_.begin(), pressedBy_.end(), pointerId) != pressedBy_.end()) return;
  pressedBy_.push_back(pointerId);
  if (pressedBy_.size() == 1) OnPress(position);
}

void Selectable::PointerUp(int pointerId) {
  const auto it = std::find(pressedBy_.begin(), pressedBy_.end(), pointerId);
  if (it == pressedBy_.end()) return;
  pressedBy_.erase(it);
  if (pressedBy_.empty()) OnRelease();
}

void Selectable::OnDisable() {
  hovered_ = false;
  if (pressedBy_.empty()) return;
  // Emptied before OnRelease, so the handler already finds the widget let go.
  pressedBy_.clear();
  OnRelease();
}

}  // namespace engine::ui
