#pragma once
// The checkpoint of one road segment. Passing it resets the countdown and moves the next segment
// of the level's cycle to the end of this one, so a few segments make an endless road. At the
// start of the ride it also switches on the traffic placed inside the segment, after startDelay.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {
class Collider;
}

namespace ride {

class GameManager;
class RoadManager;

class NextTrigger : public engine::Component {
 public:
  // The segment's road mesh: its rendered bounds give the segment's length along z.
  engine::Ref<engine::Transform> root;
  engine::Ref<RoadManager> roadManager;
  engine::Ref<GameManager> gameManager;
  float startDelay = 1.0f;
  int chechpointTime = 30;
  // Detached from the segment at start, so it stays where it is when the segment moves on.
  engine::Ref<engine::Transform> vehicles;
  // The level's road segments in cycle order; every NextTrigger of a level shares the same list.
  std::vector<engine::Ref<engine::GameObject>> AllThemes;

  void Start() override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  engine::Coroutine StartUp();
};

}  // namespace ride
