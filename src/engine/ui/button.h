#pragma once
// A push button. onClick for menu buttons; onPointerDown / onPointerUp for controls held down,
// such as the ride's steering and throttle buttons.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Button : public Selectable {
 public:
  UiEvent<> onClick;
  UiEvent<> onPointerDown;
  UiEvent<> onPointerUp;

 protected:
  void OnPress(Vector2) override { onPointerDown.Invoke(); }
  void OnRelease() override { onPointerUp.Invoke(); }
  void OnClick() override { onClick.Invoke(); }
  void OnSubmit() override { onClick.Invoke(); }
};

}  // namespace engine::ui
