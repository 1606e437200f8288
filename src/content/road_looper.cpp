#include "content/road_looper.h"

#include "engine/core/game_object.h"

namespace content {

void RoadLooper::Update() {
  if (!bike_) {
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    if (!player) return;
    bike_ = player->transform();
  }
  const float bikeZ = bike_->position().z;
  const float lineLength = pieceLength * static_cast<float>(pieces.size());
  for (const auto& piece : pieces) {
    if (!piece) continue;
    engine::Vector3 p = piece->position();
    // A fast bike may pass more than one piece between two frames.
    while (p.z + pieceLength < bikeZ - keepBehind) p.z += lineLength;
    piece->SetPosition(p);
  }
}

}  // namespace content
