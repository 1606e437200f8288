/*
 * Turns trigger contacts beside a traffic vehicle into that vehicle's canRight or canLeft flag,
 * which it reads when it picks a side for its lane change.
 */
#include "traffic/ai_move_trigger.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"

namespace traffic {

void AIMoveTrigger::Awake() {
  tCar = GetComponentInParent<TrafficCar>();
  if (!tCar) engine::Log::Error("AIMoveTrigger: no TrafficCar above " + name());
}

void AIMoveTrigger::OnTriggerEnter(engine::Collider* other) {
  if (Blocks(other)) SetFree(false);
}

void AIMoveTrigger::OnTriggerExit(engine::Collider* other) {
  if (Blocks(other)) SetFree(true);
}

bool AIMoveTrigger::Blocks(const engine::Collider* other) const {
  if (!other) return false;
  if (other->CompareTag("Traffic Car")) return true;
  return isRight && other->CompareTag("Road");
}

void AIMoveTrigger::SetFree(bool free) {
  // With no vehicle found in Awake, contacts change nothing after the one logged error.
  if (!tCar) return;
  if (isRight) {
    tCar->canRight = free;
  } else {
    tCar->canLeft = free;
  }
}

}  // namespace traffic
