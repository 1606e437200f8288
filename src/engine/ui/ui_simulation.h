#pragma once
// Tests and headless runs work the interface as a player would: each helper puts a pointer on the
// widget's rectangle (its centre, or a slider's value) and goes through the event system's
// routing, so a widget that is hidden, covered or not interactable does not react. Each returns
// whether the widget itself took the action.

#include <string_view>

#include "engine/core/game_object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"

namespace engine::ui {

// Kept clear of the mouse (-1) and of real finger ids.
inline constexpr int kSimulatedPointer = 1000;

namespace detail {
void ReportNotFound(std::string_view objectName);
}

// The widget of that type on the object of that name, hidden ones included (logged when none).
template <class T>
T* Find(std::string_view objectName) {
  for (T* c : FindObjectsOfType<T>(true)) {
    if (c->gameObject()->name == objectName && !c->gameObject()->isDestroyed()) return c;
  }
  detail::ReportNotFound(objectName);
  return nullptr;
}

// A press and release (a toggle flips, a dropdown opens).
bool Click(Selectable* widget, int pointerId = kSimulatedPointer);
// Press and hold; PointerUp lets go where it pressed.
bool PointerDown(Selectable* widget, int pointerId = kSimulatedPointer);
bool PointerUp(Selectable* widget, int pointerId = kSimulatedPointer);
// Presses at the slider's current value, drags to where `value` lies and lets go.
bool DragSlider(Slider* slider, float value, int pointerId = kSimulatedPointer);
// Opens the list and clicks its row `index`.
bool SelectOption(Dropdown* dropdown, int index);

}  // namespace engine::ui
