/*
 * Waits in a coroutine begun at Start, then destroys the whole object, not just this component.
 */
#include "traffic/timed_object_destroyer.h"

#include "engine/core/game_object.h"

namespace traffic {

void TimedObjectDestroyer::Start() { StartCoroutine(RemoveLater()); }

engine::Coroutine TimedObjectDestroyer::RemoveLater() {
  co_await engine::WaitForSeconds{lifeTime};
  engine::Destroy(gameObject());
}

}  // namespace traffic
