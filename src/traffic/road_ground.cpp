/*
 * Looks up the player once, then copies its z to this object every frame, leaving x and y alone.
 */
#include "traffic/road_ground.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace traffic {

void RoadGround::Start() { StartCoroutine(FindPlayer()); }

engine::Coroutine RoadGround::FindPlayer() {
  // A bike created during this frame exists by its end; the lookup is not repeated.
  co_await engine::WaitForEndOfFrame{};
  if (engine::GameObject* bike = engine::GameObject::FindWithTag("Player")) {
    player = bike->transform();
  } else {
    engine::Log::Error("RoadGround: no object tagged Player, the ground stays where it was built");
  }
}

void RoadGround::Update() {
  if (!player) return;
  const engine::Vector3 p = transform()->position();
  transform()->SetPosition({p.x, p.y, player->position().z});
}

}  // namespace traffic
