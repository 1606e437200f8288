#pragma once
// A fresh install skips the menus: until a ride has ever started ("ONETIME" absent), the scene
// holding this goes straight into the first ride.

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace menus {

class TakeInGame : public engine::Component {
 public:
  engine::Ref<engine::GameObject> LoadingScreen;
  std::string leveltoload = "Level1";
  // Seconds before the ride starts loading.
  float time = 1.0f;
  // A run started in a named scene skips the first-launch ride.
  static inline bool skipFirstRide = false;

  void Start() override;
};

}  // namespace menus
