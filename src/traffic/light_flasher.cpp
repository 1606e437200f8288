/*
 * Runs an endless two-light blink as a coroutine; Start either begins it or destroys the object,
 * depending on the active scene's name.
 */
#include "traffic/light_flasher.h"

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"

namespace traffic {

namespace {

// An unset light is skipped, so a flasher may carry just one.
void SetIntensity(const engine::Ref<engine::Light>& light, float intensity) {
  if (light) light->intensity = intensity;
}

}  // namespace

void LightFlasher::Start() {
  if (engine::SceneManager::GetActiveScene().name.find("Garage") != std::string::npos) {
    engine::Destroy(gameObject());
    return;
  }
  StartCoroutine(Flash());
}

engine::Coroutine LightFlasher::Flash() {
  for (;;) {
    co_await engine::WaitForSeconds{t1};
    SetIntensity(l1, 1.0f);
    SetIntensity(l2, 0.0f);
    co_await engine::WaitForSeconds{t2};
    SetIntensity(l1, 0.0f);
    SetIntensity(l2, 1.0f);
  }
}

}  // namespace traffic
