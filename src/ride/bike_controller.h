#pragma once
// The player's bike during a ride. The bike never turns: its body keeps the rotation it started
// with, a force along that forward direction drives it, steering is a sideways force and the lean
// is only a visual roll of the body model. It also measures the speed that the rest of the ride
// reads and writes the speed and distance readouts.

#include <limits>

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
  // The keyboard's and the tilt's steering commands are multiplied by these: their formulas ask
  // far more of the huge side force than a held steer button does.
  float keyboardSteerScale = 1.0f;
  float tiltSteerScale = 1.0f;
  // The most a tilt may ask, however hard the device is tilted: on the templates, a full press of
  // a steer button.
  float tiltSteerLimit = std::numeric_limits<float>::infinity();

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
  // The road's edges: the colliders tagged "Road" to either side of the bike when it starts, their
  // inner faces (road*) and outer faces (outside*). A bike whose middle is ever outside an edge has
  // gone through it and is put back against its inner face, `halfWidth` being the bike's own half
  // width. Unbounded on a side without an edge.
  float roadLeft = -std::numeric_limits<float>::infinity();
  float roadRight = std::numeric_limits<float>::infinity();
  float outsideLeft = -std::numeric_limits<float>::infinity();
  float outsideRight = std::numeric_limits<float>::infinity();
  float halfWidth = 0.0f;

  // Called by the engine audio on every up-shift: twists the throttle hand back for a moment.
  void ChangeGearAnimation();

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  engine::Coroutine ChangeAnim();
  void FindRoadEdges();
  // Puts a bike that is off the road back on it.
  void KeepOnRoad();
  void WriteReadouts();
  void Steer(float dt);
  void ThrottleAndBrake(float dt);
  engine::AnimationState* ThrottleClip() const;

  engine::CoroutineHandle changeAnim_;
};

}  // namespace ride
