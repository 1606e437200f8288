#pragma once
// The near-pass volume around a traffic vehicle: the first time the bike passes through it fast
// enough, the player earns coins, the whoosh and the floating "+" text. A pass that is too slow
// leaves the volume armed for a later, faster one.

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Collider;
}

namespace ride {

class GameManager;

class ScoreTrigger : public engine::Component {
 public:
  // Bike speed needed for the reward; exactly this speed scores.
  float scoreSpeed = 43.0f;
  engine::Ref<GameManager> manager;
  bool entered = false;
  int scoreTemp = 150;

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace ride
