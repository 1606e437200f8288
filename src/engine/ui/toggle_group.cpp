/*
 * Keeps a group's member list and switches the other members off when one turns on.
 */
#include "engine/ui/toggle_group.h"

#include <algorithm>

#include "engine/ui/toggle.h"

namespace engine::ui {

void ToggleGroup::Register(Toggle* toggle) {
  if (std::find(toggles_.begin(), toggles_.end(), Ref<Toggle>(toggle)) == toggles_.end()) toggles_.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
  std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.get() == toggle; });
}

void ToggleGroup::TurnOthersOff(Toggle* on) {
  // A copy, since listeners run by SetIsOn may add or remove members during the loop.
  const auto members = toggles_;
  for (const Ref<Toggle>& t : members) {
    if (t && t.get() != on) t->SetIsOn(false);
  }
}

}  // namespace engine::ui
