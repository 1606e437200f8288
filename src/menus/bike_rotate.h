#pragma once
// A showroom turntable: spins the bike on show and keeps a camera rig at a fixed offset from it,
// with a way through a row of bikes that wraps at both ends.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"

namespace menus {

class BikeRotate : public engine::Component {
 public:
  // Degrees per second.
  float rotateSpeed = 20.0f;
  engine::Ref<engine::ui::Text> BikeNameUI;
  // The rig that follows the bike on show.
  engine::Ref<engine::Transform> root;
  std::vector<engine::Ref<engine::GameObject>> bikes;
  int currentBike = 0;
  // root's position when the turntable starts.
  engine::Vector3 position{0.0f, 0.0f, 0.0f};

  void Start() override;
  void Update() override;

  // Previous bike, from the first to the last.
  void Right();
  // Next bike, from the last to the first.
  void Left();
  void ActiveCurrentBike();

 private:
  engine::GameObject* Shown() const;
};

}  // namespace menus
