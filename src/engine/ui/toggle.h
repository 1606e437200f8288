#pragma once
// An on/off switch: a click or Return flips it.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable {
 public:
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Calls the listeners only when the state changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* group);

  void OnDestroy() override;

 protected:
  void OnClick() override { Flip(); }
  void OnSubmit() override { Flip(); }

 private:
  void Flip();
  void Set(bool on, bool notify);

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

}  // namespace engine::ui
