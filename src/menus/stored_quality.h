#pragma once
// Puts the renderer back on the quality level the player chose in an earlier run. Nothing is applied
// before a level was ever chosen, so a fresh install keeps the engine's default.

#include "engine/core/component.h"

namespace menus {

class StoredQuality : public engine::Component {
 public:
  void Awake() override;
};

}  // namespace menus
