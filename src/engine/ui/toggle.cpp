/*
 * Flips a switch and keeps its group in step: a toggle turning on switches the group's others off
 * before its own listeners are called.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/toggle_group.h"

namespace engine::ui {

void Toggle::SetIsOn(bool on) { Set(on, true); }

void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  if (on && group_) group_->TurnOthersOff(this);
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::Flip() {
  // Blocks clicks and keys only; SetIsOn(false) still turns it off.
  if (isOn_ && group_ && !group_->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (group_) group_->Unregister(this);
  group_ = group;
  if (!group) return;
  group->Register(this);
  if (isOn_) group->TurnOthersOff(this);
}

void Toggle::OnDestroy() {
  if (group_) group_->Unregister(this);
}

}  // namespace engine::ui
