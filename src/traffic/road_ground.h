#pragma once
// The ground the wheeled traffic stands on, kept under the stretch of road around the player: it
// follows the object tagged "Player" along z. It is its own object, not the spawner's, so the
// traffic placed in the road segments has it in the drive types whose spawner removes itself.

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace traffic {

class RoadGround : public engine::Component {
 public:
  // Found at the end of the first frame (the bike is created as the ride starts).
  engine::Ref<engine::Transform> player;

  void Start() override;
  void Update() override;

 private:
  engine::Coroutine FindPlayer();
};

}  // namespace traffic
