#pragma once
// Starts an asynchronous scene load after a wait. It lives on an object of its own so the wait goes
// on when the object that asked for it is hidden.

#include <string>

#include "engine/core/component.h"

namespace menus {

class DelayedSceneLoad : public engine::Component {
 public:
  std::string sceneName;
  // Seconds of game time.
  float delay = 0.0f;

  void Start() override;

 private:
  engine::Coroutine LoadAfterDelay();
};

}  // namespace menus
