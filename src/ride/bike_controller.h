#pragma once
// The player's bike during a ride. The bike never turns: its body keeps the rotation it started
// with, a force along that forward direction drives it, steering is a sideways force and the lean
// is only a visual roll of the body model. It also measures the speed that the rest of the ride
// reads and writes the speed and distance readouts.

#include "engine/anim/animation.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"

namespace engine {
class TextMesh;
}

namespace ride {

class GameManager;

class BikeController : public engine::Component {
 public:
  // Configuration, set on the bike template.
  float steerSpeed = 30.0f;
  float distanceFromRoad = 0.43f;
  engine::Ref<engine::Transform> COM;
  bool Boost = false;
  float moveSpeed = 0.0f;
  engine::Ref<engine::Transform> carBody;
  float leanValue = 0.43f;
  float leanSpeed = 4.3f;
  engine::Ref<engine::TextMesh> speedText;
  engine::Ref<engine::Animation> handANim;
  float animDelay = 1.0f;
  float animSpeed = 1.0f;
  engine::Ref<engine::Transform> parentCar;

  // Run-time state.
  float speedFactor = 0.0f;
  engine::Ref<engine::Rigidbody> rigid;
  float steerInput = 0.0f;
  // World units per second along the road, measured every physics step.
  float currentSpeed = 0.0f;
  float moveSpeedTemp = 0.0f;
  bool isWheelie = false;
  engine::Quaternion rotationTemp{1, 0, 0, 0};
  float accelInput = 0.0f;
  engine::Vector3 previous{0, 0, 0};
  engine::Ref<GameManager> manager;
  bool isThrottle = false;
  bool isBrake = false;
  bool isAccel = false;
  float distanceTravelled = 0.0f;
  engine::Vector3 lastPosition{0, 0, 0};

  // Called by the engine audio on every up-shift: twists the throttle hand back for a moment.
  void ChangeGearAnimation();

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  engine::Coroutine ChangeAnim();
  void WriteReadouts();
  void Steer(float dt);
  void ThrottleAndBrake(float dt);
  engine::AnimationState* ThrottleClip() const;

  engine::CoroutineHandle changeAnim_;
};

}  // namespace ride
