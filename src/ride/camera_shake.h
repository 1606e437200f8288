#pragma once
// Jitters the ride camera in proportion to the bike's speed while camera vibration is on.

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ride {

class BikeController;

class CameraShake : public engine::Component {
 public:
  // Divisor scale of the shake radius.
  float speedMultiplier = 14000.0f;
  float shakeDuration = 0.0f;
  float shakeAmount = 0.7f;
  float decreaseFactor = 1.0f;
  // The centre of the shake: the local position when the component was enabled.
  engine::Vector3 originalPos{0, 0, 0};
  engine::Ref<BikeController> racer;
  float currentSpeed = 0.0f;
  // Shaking allowed; the pause menu clears it on pause and restores it from "Vibrate" on resume.
  bool isActive = false;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  engine::Coroutine FindRacer();
};

}  // namespace ride
