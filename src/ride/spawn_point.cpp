#include "ride/spawn_point.h"

#include <string>

#include "engine/core/log.h"
#include "engine/store/player_prefs.h"

namespace ride {

void SpawnPoint::Awake() {
  engine::Log::Info("THE CAR SELECTED " + std::to_string(engine::PlayerPrefs::GetInt("CarID", 0)));
  if (cars.empty()) {
    engine::Log::Error("The spawn point has no bike templates; the ride starts without a bike");
    return;
  }
  int index = engine::PlayerPrefs::GetInt("CurrentBike", 0);
  if (index < 0 || index >= static_cast<int>(cars.size())) {
    // The garage stores only bikes that exist; a damaged store must not take the ride down.
    engine::Log::Error("Stored CurrentBike " + std::to_string(index) + " names no bike template; riding bike 0");
    index = 0;
  }
  engine::Instantiate(cars[static_cast<size_t>(index)], transform()->position(), transform()->rotation());
}

}  // namespace ride
