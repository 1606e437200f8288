#include "ride/score_trigger.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "ride/bike_controller.h"
#include "ride/collision_controller.h"
#include "ride/game_manager.h"
#include "ride/ride_stats.h"

namespace ride {

// Through the ride's static reference: vehicles are created all ride long, and a scene search for
// every new vehicle's volume would cost more than it needs to.
void ScoreTrigger::Start() { manager = GameManager::inst; }

void ScoreTrigger::OnTriggerEnter(engine::Collider* other) {
  scoreTemp = 150;
  if (entered || !other || !other->CompareTag("Player")) return;
  auto* bike = other->GetComponent<BikeController>();
  if (!bike || bike->currentSpeed < scoreSpeed) return;

  if (manager) {
    manager->AddScore(150);
  } else {
    engine::Log::Error("ScoreTrigger: no GameManager in the ride, the near pass pays nothing");
  }
  entered = true;
  RideStats::Get().nearPasses++;
  if (auto* crash = other->GetComponent<CollisionController>()) crash->SpawnScorePrefab(scoreTemp);
}

}  // namespace ride
