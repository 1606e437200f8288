#pragma once
// A traffic vehicle: drives along its own forward axis while isActive, eases off behind whatever
// its forward ray finds, makes at most one lane change early in its life and vanishes when it
// touches another traffic vehicle. The side sensors (AIMoveTrigger) keep canRight/canLeft up to
// date; NextTrigger switches isActive on for vehicles placed in a road segment.

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace traffic {

class TrafficCar : public engine::Component {
 public:
  // Lane changes never take a vehicle further than this from the middle of the road.
  static constexpr float kRoadHalfWidth = 17.0f;

  float moveSpeed = 0.0f;
  float startSpeed = 0.0f;
  engine::Ref<engine::Rigidbody> car;
  bool isActive = false;
  float minForce = 0.0f;
  float maxForce = 0.0f;
  // Must sit in front of the vehicle's own colliders, or the ray stops on the vehicle itself.
  engine::Ref<engine::Transform> raycastSpot;
  float raycastLength = 30.0f;
  float raycastUpdate = 0.0f;
  float sideMovingRandomize = 7.0f;
  float sideMoveAmount = 10.0f;
  float sideMoveTemp = 0.0f;
  engine::RaycastHit hitInfo;
  bool canRight = true;
  bool canLeft = true;
  bool moveRight = false;
  bool moveLeft = false;
  int randomValue = 0;

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  engine::Coroutine ObstacleCheck();
  engine::Coroutine SideMoveDecision();
  void CheckAhead();
  void StartMove(bool right);
};

}  // namespace traffic
