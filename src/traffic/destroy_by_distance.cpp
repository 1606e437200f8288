#include "traffic/destroy_by_distance.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace traffic {

void DestroyByDistance::Start() {
  if (engine::GameObject* player = engine::GameObject::FindWithTag("Player")) target = player->transform();
  if (!target) engine::Log::Error("DestroyByDistance: no object tagged Player near " + name() + ", it stays for now");
  Measure();
  StartCoroutine(CheckLoop());
}

engine::Coroutine DestroyByDistance::CheckLoop() {
  for (;;) {
    co_await engine::WaitForSeconds{updateInterval};
    // Decides on the distance of the previous check.
    if (distance >= distanceToDestroy) {
      engine::Destroy(gameObject());
      co_return;
    }
    Measure();
  }
}

void DestroyByDistance::Measure() {
  // A player that was missing (between rides, or before the bike exists) may turn up later.
  if (!target) {
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    if (!player) return;
    target = player->transform();
  }
  distance = glm::distance(transform()->position(), target->position());
}

}  // namespace traffic
