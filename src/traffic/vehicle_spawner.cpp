#include "traffic/vehicle_spawner.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/store/player_prefs.h"
#include "ride/bike_controller.h"
#include "ride/ride_stats.h"

namespace traffic {

namespace {

// Drive types whose rides have no traffic spawned ahead.
bool HasNoTraffic(int driveType) { return driveType == 2 || driveType == 3; }

}  // namespace

void VehicleSpawner::Start() {
  if (HasNoTraffic(engine::PlayerPrefs::GetInt("SelectedDriveType", 0))) {
    engine::Destroy(gameObject());
    return;
  }
  StartCoroutine(SpawnLoop());
}

void VehicleSpawner::Update() {
  if (!player) return;
  const engine::Vector3 p = transform()->position();
  transform()->SetPosition({p.x, p.y, player->position().z + DistanceFromPlayer});
}

float VehicleSpawner::NextSpawnInterval() const {
  const float speed = bikeController ? bikeController->currentSpeed : 0.0f;
  return engine::Random::Range(minSpwanTime, maxSpawnTime - speed / 100.0f);
}

engine::Coroutine VehicleSpawner::SpawnLoop() {
  // The bike is created by the spawn point as the ride starts; by the end of this frame it is there.
  co_await engine::WaitForEndOfFrame{};
  if (engine::GameObject* bike = engine::GameObject::FindWithTag("Player")) {
    player = bike->transform();
    bikeController = bike->GetComponent<ride::BikeController>();
  } else {
    engine::Log::Error("VehicleSpawner: no object tagged Player, spawning at standstill intervals");
  }
  if (Lines.empty() || vehicles.empty()) {
    engine::Log::Error("VehicleSpawner: needs at least one lane marker and one template, no traffic spawned");
  }
  for (;;) {
    co_await engine::WaitForSeconds{NextSpawnInterval()};
    if (isActive) SpawnNext();
  }
}

void VehicleSpawner::SpawnNext() {
  if (Lines.empty() || vehicles.empty()) return;
  lineNumber += 1;
  vehicleNumber += 1;
  // The last marker is left out of the rotation: with four markers the lanes run 1, 2, 0, 1 ...
  if (lineNumber >= static_cast<int>(Lines.size()) - 1) lineNumber = 0;
  if (vehicleNumber > static_cast<int>(vehicles.size()) - 1) vehicleNumber = 0;

  const engine::Ref<engine::Transform>& line = Lines[static_cast<size_t>(lineNumber)];
  const engine::Prefab& vehicle = vehicles[static_cast<size_t>(vehicleNumber)];
  if (!line || !vehicle) return;
  if (engine::Instantiate(vehicle, line->position(), line->rotation())) ride::RideStats::Get().vehiclesSpawned++;
}

}  // namespace traffic
