#pragma once
// Where the ride's bike comes from: the template the player chose in the garage ("CurrentBike")
// is created here as soon as the scene exists, before any component starts.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace ride {

class SpawnPoint : public engine::Component {
 public:
  // Bike templates in garage order.
  std::vector<engine::Prefab> cars;

  void Awake() override;
};

}  // namespace ride
