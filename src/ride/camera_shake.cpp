/*
 * Places the camera at a random point around originalPos, within a radius that grows with the
 * bike's speed. Update idles until FindRacer, which waits for the end of a frame after Start, has
 * found the bike.
 */
#include "ride/camera_shake.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/store/player_prefs.h"
#include "ride/bike_controller.h"

namespace ride {

void CameraShake::Awake() {
  // Long enough to last the whole ride.
  shakeDuration = 100000.0f;
  // The timer loses 0.1 a second, so 100000 lasts a million seconds.
  decreaseFactor = 0.1f;
  isActive = engine::PlayerPrefs::GetInt("Vibrate", 0) == 3;
}

void CameraShake::OnEnable() { originalPos = transform()->localPosition(); }

void CameraShake::Start() { StartCoroutine(FindRacer()); }

engine::Coroutine CameraShake::FindRacer() {
  co_await engine::WaitForEndOfFrame{};
  engine::GameObject* player = engine::GameObject::FindWithTag("Player");
  if (player) racer = player->GetComponent<BikeController>();
  if (!racer) engine::Log::Error("CameraShake: no bike tagged \"Player\", the camera does not shake");
}

void CameraShake::Update() {
  if (!racer || !isActive) return;
  currentSpeed = racer->currentSpeed;
  shakeAmount = currentSpeed / (speedMultiplier * 100.0f);
  if (shakeDuration > 0.0f) {
    // Measured from the fixed centre, so the offsets do not add up and the camera cannot wander.
    transform()->SetLocalPosition(originalPos + engine::Random::insideUnitSphere() * shakeAmount);
    shakeDuration -= engine::Time::deltaTime() * decreaseFactor;
  } else {
    shakeDuration = 0.0f;
    transform()->SetLocalPosition(originalPos);
  }
}

}  // namespace ride
