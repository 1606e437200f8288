#pragma once
// A widget the player can press, hover and reach with the keyboard. The event system routes
// pointers and keys to it; subclasses react through the protected hooks. Each pointer (mouse,
// finger) presses separately: OnPress comes with the first pointer down on the widget and
// OnRelease with the last one up, so a control held by two fingers stays held until both lift.
// A widget hidden or disabled while held is released then (without a click).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine::ui {

class RectTransform;

// What the renderer shows, in this order of precedence.
enum class SelectionState { Disabled, Pressed, Selected, Highlighted, Normal };

enum class MoveDirection { Left, Right, Up, Down };

class Selectable : public Component {
 public:
  bool interactable = true;
  // Tab and the arrow keys can stop here.
  bool navigable = true;

  bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
  SelectionState currentSelectionState() const;
  bool isPressed() const { return !pressedBy_.empty(); }
  // The mouse is over it.
  bool isHighlighted() const { return hovered_; }
  RectTransform* rectTransform() const;

  void OnDisable() override;

 protected:
  Selectable() = default;

  virtual void OnPress(Vector2 /*screenPosition*/) {}
  virtual void OnRelease() {}
  // Pressed and released on this widget by the same pointer.
  virtual void OnClick() {}
  // A pointer that pressed this widget moved.
  virtual void OnDrag(Vector2 /*screenPosition*/) {}
  // Return or Space while it has the keyboard focus.
  virtual void OnSubmit() {}
  // An arrow key while it has the focus; true when the widget used it (a slider's Left and Right).
  virtual bool OnMove(MoveDirection /*direction*/) { return false; }

 private:
  friend class EventSystem;
  void PointerDown(int pointerId, Vector2 position);
  void PointerUp(int pointerId);

  std::vector<int> pressedBy_;
  bool hovered_ = false;
};

}  // namespace engine::ui
