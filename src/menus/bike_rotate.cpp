/*
 * Turns the bike on show each frame and lets the rig glide after it. Right and Left move
 * currentBike, and Update picks up the new bike through Shown on its next pass. Start has to
 * record the rig's position first, since each target is worked out from it.
 */
#include "menus/bike_rotate.h"

#include <string>

#include "engine/core/time.h"

namespace menus {

void BikeRotate::Start() {
  if (root) position = root->position();
}

void BikeRotate::Update() {
  engine::GameObject* bike = Shown();
  if (!bike) return;
  const float dt = engine::Time::deltaTime();
  bike->transform()->Rotate(engine::Vec3::up, rotateSpeed * dt, engine::Space::World);
  if (root) {
    const engine::Vector3 at = bike->transform()->position();
    // The target adds only the bike's x and z, so the rig keeps its starting height. At 0.02
    // seconds a frame, the step covers 0.2 of the remaining distance.
    root->SetPosition(engine::Lerp(root->position(), position + engine::Vector3(at.x, 0.0f, at.z), dt * 10.0f));
  }
}

void BikeRotate::Right() {
  if (bikes.empty()) return;
  currentBike -= 1;
  if (currentBike < 0) currentBike = static_cast<int>(bikes.size()) - 1;
  ActiveCurrentBike();
}

void BikeRotate::Left() {
  if (bikes.empty()) return;
  currentBike += 1;
  if (currentBike > static_cast<int>(bikes.size()) - 1) currentBike = 0;
  ActiveCurrentBike();
}

void BikeRotate::ActiveCurrentBike() {
  if (BikeNameUI) BikeNameUI->text = "Motorbike " + std::to_string(currentBike + 1);
  for (size_t i = 0; i < bikes.size(); ++i) {
    if (static_cast<int>(i) != currentBike && bikes[i]) bikes[i]->transform()->SetRotation(engine::Quaternion(1, 0, 0, 0));
  }
}

engine::GameObject* BikeRotate::Shown() const {
  if (currentBike < 0 || static_cast<size_t>(currentBike) >= bikes.size()) return nullptr;
  return bikes[static_cast<size_t>(currentBike)].get();
}

}  // namespace menus
