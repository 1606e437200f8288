#pragma once
// Keeps the ride camera a fixed distance behind the bike along the road. The camera never follows
// the bike sideways or up and never turns, so the bike's lane changes are seen against a fixed line.

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace ride {

class CameraFollow : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  float zOffset = -14.0f;
  // Set by the scene: the camera stops following and drifts on along the road.
  bool isFinished = false;
  bool started = false;

  void Start() override;
  void Update() override;

 private:
  engine::Coroutine FindTarget();
};

}  // namespace ride
