/*
 * Raises the object by value times the frame's duration, whatever the frame rate.
 */
#include "ride/score_animation.h"

#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace ride {

void ScoreAnimation::Update() {
  engine::Vector3 p = transform()->position();
  p.y += value * engine::Time::deltaTime();
  transform()->SetPosition(p);
}

}  // namespace ride
