#include "ride/next_trigger.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "ride/game_manager.h"
#include "ride/road_manager.h"
#include "traffic/traffic_car.h"

namespace ride {

void NextTrigger::Start() { StartCoroutine(StartUp()); }

engine::Coroutine NextTrigger::StartUp() {
  if (vehicles) vehicles->SetParent(nullptr, true);
  roadManager = engine::FindObjectOfType<RoadManager>();
  gameManager = engine::FindObjectOfType<GameManager>();
  if (!roadManager) engine::Log::Error("NextTrigger " + name() + ": no RoadManager in the scene, the road will not advance");
  if (AllThemes.empty()) engine::Log::Error("NextTrigger " + name() + ": AllThemes is empty, the road will not advance");

  co_await engine::WaitForSeconds{startDelay};

  // Only what is still in the segment and switched on now: the detached group and anything the
  // level hid keep standing.
  for (auto* car : GetComponentsInChildren<traffic::TrafficCar>()) car->isActive = true;
}

void NextTrigger::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->CompareTag("Player")) return;
  const int themes = static_cast<int>(AllThemes.size());
  if (roadManager) {
    int& index = roadManager->roadIndex;
    if (index < themes) index += 1;
    if (index >= themes) index = 0;
  }
  if (gameManager) gameManager->CheckpointTime(chechpointTime);

  // Content errors were reported at start; the countdown reset above still counts.
  if (!roadManager || themes == 0) return;
  engine::GameObject* next = AllThemes[roadManager->roadIndex].get();
  auto* road = root ? root->gameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
  if (!next || !road) {
    engine::Log::Error("NextTrigger " + name() + ": no segment to move or no road mesh to measure");
    return;
  }
  const engine::Vector3 at = root->position();
  next->transform()->SetPosition({at.x, at.y, at.z + road->bounds().size.z});
}

}  // namespace ride
