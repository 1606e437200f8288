#include "ride/camera_follow.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace ride {

void CameraFollow::Start() { StartCoroutine(FindTarget()); }

// The bike is created at the spawn point; by the end of the first frame it is there.
engine::Coroutine CameraFollow::FindTarget() {
  co_await engine::WaitForEndOfFrame{};
  engine::GameObject* player = engine::GameObject::FindWithTag("Player");
  if (!player) {
    engine::Log::Error("CameraFollow: no object tagged \"Player\", the camera stays where it is");
    co_return;
  }
  target = player->transform();
  started = true;
}

void CameraFollow::Update() {
  if (!started) return;
  engine::Transform* self = transform();
  engine::Vector3 pos = self->position();
  if (isFinished) {
    pos.z = pos.z - zOffset * engine::Time::deltaTime();
  } else if (target) {
    pos.z = target->position().z + zOffset;
  } else {
    return;
  }
  self->SetPosition(pos);
}

}  // namespace ride
