#pragma once
// The ride's traffic source. It keeps itself DistanceFromPlayer ahead of the bike along the road
// and, after each interval (shorter the faster the bike goes), creates the next template of
// `vehicles` at the next lane marker of `Lines`, both in a fixed rotation. The lane markers are
// its children so that they travel ahead with it. The crash clears isActive and the revive sets it
// again; while it is false the intervals keep running but nothing is created. In drive types 2 and
// 3 there is no traffic: the spawner removes itself at start.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace ride {
class BikeController;
}

namespace traffic {

class VehicleSpawner : public engine::Component {
 public:
  // Set on the scene object. The last lane marker is never used (see SpawnNext).
  std::vector<engine::Ref<engine::Transform>> Lines;
  std::vector<engine::Prefab> vehicles;
  float minSpwanTime = 1.0f;
  // Upper bound of the interval at standstill; every 100 units/s of bike speed take 1 s off it.
  float maxSpawnTime = 3.0f;
  // Indices of the lane marker and template used last.
  int lineNumber = 0;
  int vehicleNumber = 0;
  // Found at start: the object tagged "Player" and its bike controller.
  engine::Ref<engine::Transform> player;
  float DistanceFromPlayer = 1000.0f;
  bool isActive = true;
  engine::Ref<ride::BikeController> bikeController;

  // Draws the wait before the next spawn from the shared random stream, at the bike's speed now:
  // uniform between minSpwanTime and maxSpawnTime - currentSpeed / 100 (ends in either order).
  float NextSpawnInterval() const;

  void Start() override;
  void Update() override;

 private:
  engine::Coroutine SpawnLoop();
  void SpawnNext();
};

}  // namespace traffic
