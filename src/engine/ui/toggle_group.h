#pragma once
// Keeps at most one of its toggles on; unless allowSwitchOff, the one that is on stays on when
// clicked.

#include <vector>

#include "engine/core/component.h"

namespace engine::ui {

class Toggle;

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;

  // Called by Toggle when it joins, leaves or turns on; the others are switched off with notice.
  void Register(Toggle* toggle);
  void Unregister(Toggle* toggle);
  void TurnOthersOff(Toggle* on);

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::ui
