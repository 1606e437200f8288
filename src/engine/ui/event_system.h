#pragma once
// Routes the mouse, every finger and the keyboard to the interface widgets, at the start of each
// frame (after the input service has made the frame's input state).
//
// Pointers: what a pointer reaches is the top-most hit area under it: root canvases by sortOrder
// (then the order they were made), and within a canvas later siblings and children over earlier
// ones. Hit areas are active, enabled Graphics with raycastTarget and enabled Selectables. From the
// hit, the nearest enabled Selectable on it or above it takes the event; if that one is not
// interactable it swallows the press without reacting, and a hit with no Selectable above it (a
// panel) just blocks. So nothing reaches a widget that is covered, hidden or disabled.
// A click is a press and a release by the same pointer on the same widget. The mouse is pointer
// -1; fingers use their ids and are tracked apart, so one finger can hold "steer left" while
// another holds the throttle.
//
// Keyboard: Tab (Shift+Tab backwards) gives the focus to the next navigable widget in reading
// order (top to bottom, then left to right); once something has the focus the arrow keys move it
// to the nearest widget that way, unless the focused widget uses them (sliders, open dropdowns);
// Return or Space presses it. Nothing has the focus until Tab is pressed, and a pointer press
// takes it away, so the ride's arrow and Space keys do not work the menus by accident.
//
// Made by the first Canvas that wakes (or by Get); it answers Input::IsPointerOverUi.

#include <memory>
#include <vector>

#include "engine/core/engine_service.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

class EventSystem : public EngineService {
 public:
  static constexpr int kMousePointer = -1;

  EventSystem();
  // The running engine's event system, added the first time anyone asks.
  static EventSystem& Get();

  void BeginFrame() override;

  // The routing steps, also driven directly by the test helpers (ui_simulation.h). Down returns
  // the widget that took the press, Up the widget that got a click (either may be null).
  Selectable* PointerDown(int pointerId, Vector2 position);
  void PointerMove(int pointerId, Vector2 position);
  Selectable* PointerUp(int pointerId, Vector2 position, bool canceled = false);

  struct Hit {
    GameObject* object = nullptr;  // the top-most hit area, null when the pointer is over no widget
    Selectable* target = nullptr;  // who takes the event, null when the hit only blocks
  };
  Hit Raycast(Vector2 screenPosition) const;
  // The widget a pointer holds down, or null.
  Selectable* pressedBy(int pointerId) const;
  bool IsPointerOverUi(int pointerId) const;

  Selectable* focused() const { return focused_.get(); }
  void SetFocus(Selectable* selectable) { focused_ = selectable; }

 private:
  // Entries may move when another pointer is added: hold a reference only until the next call out.
  struct Pointer {
    int id = 0;
    Vector2 position{0.0f};
    Ref<Selectable> pressed;
    Ref<Selectable> hovered;
    bool fromTouch = false;
  };

  Pointer& PointerFor(int id);
  void Hover(Pointer& pointer);
  void ReadMouse();
  void ReadTouches();
  void ReadKeys();
  std::vector<Selectable*> Navigable() const;
  void Cycle(bool backwards);
  void Navigate(MoveDirection direction);

  std::vector<Pointer> pointers_;
  Ref<Selectable> focused_;
  // Lets the query given to Input notice that this service is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine::ui
