#pragma once
// Removes its object once it is distanceToDestroy or more from the player. The distance is checked
// every updateInterval seconds, and each check decides on the distance measured at the check
// before (or at creation), so an object goes one interval after it was first found far enough.

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace traffic {

class DestroyByDistance : public engine::Component {
 public:
  float updateInterval = 1.0f;
  float distanceToDestroy = 300.0f;
  // The last measured distance to target.
  float distance = 0.0f;
  // The transform of the object tagged "Player", found at creation.
  engine::Ref<engine::Transform> target;

  void Start() override;

 private:
  engine::Coroutine CheckLoop();
  void Measure();
};

}  // namespace traffic
