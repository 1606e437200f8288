#pragma once
// Keeps a short road under an endless ride: a piece that falls far enough behind the bike moves
// to the front of the line, with everything on it (markings, rails, their colliders, props).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace content {

class RoadLooper : public engine::Component {
 public:
  // Pieces laid end to end along z, each pieceLength long, starting at their own z.
  std::vector<engine::Ref<engine::Transform>> pieces;
  float pieceLength = 100.0f;
  // How far behind the bike a piece's far end may be before it moves (the chase camera looks back).
  float keepBehind = 40.0f;

  void Update() override;

 private:
  engine::Ref<engine::Transform> bike_;
};

}  // namespace content
