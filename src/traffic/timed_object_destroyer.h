#pragma once
// Removes its object lifeTime seconds of game time after creation (paused time does not count).

#include "engine/core/component.h"
#include "engine/core/coroutine.h"

namespace traffic {

class TimedObjectDestroyer : public engine::Component {
 public:
  float lifeTime = 14.0f;

  void Start() override;

 private:
  engine::Coroutine RemoveLater();
};

}  // namespace traffic
