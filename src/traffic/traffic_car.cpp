#include "traffic/traffic_car.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

namespace traffic {

using engine::Mathf;
using engine::Time;
using engine::Vector3;

void TrafficCar::Start() {
  canRight = canLeft = true;
  car = GetComponent<engine::Rigidbody>();
  if (!car) engine::Log::Error("TrafficCar: no Rigidbody on " + name() + ", it cannot drive");
  if (!raycastSpot) engine::Log::Error("TrafficCar: no raycastSpot on " + name() + ", it sees no obstacles");
  moveSpeed = startSpeed = engine::Random::Range(minForce, maxForce);
  StartCoroutine(ObstacleCheck());
  StartCoroutine(SideMoveDecision());
}

void TrafficCar::Update() {
  if (!isActive) return;
  const float dt = Time::deltaTime();
  if (car) car->AddForce(car->transform()->forward() * moveSpeed * 100000.0f * dt);

  // The lane change moves the object itself, not the body; the limits are tested every frame so a
  // vehicle pushed back short of its target carries on.
  engine::Transform* self = transform();
  Vector3 p = self->position();
  if (moveRight) {
    if (p.x < sideMoveTemp + sideMoveAmount && p.x < kRoadHalfWidth) {
      self->SetPosition({p.x + sideMoveAmount * dt, p.y, p.z});
    }
  } else if (moveLeft) {
    if (p.x > sideMoveTemp - sideMoveAmount && p.x > -kRoadHalfWidth) {
      self->SetPosition({p.x - sideMoveAmount * dt, p.y, p.z});
    }
  }
}

engine::Coroutine TrafficCar::ObstacleCheck() {
  for (;;) {
    co_await engine::WaitForSeconds(raycastUpdate);
    CheckAhead();
  }
}

void TrafficCar::CheckAhead() {
  if (!raycastSpot || !car) return;
  const float t = Time::deltaTime() * 10.0f;
  const Vector3 origin = raycastSpot->position();
  if (engine::Physics::Raycast(origin, raycastSpot->forward(), raycastLength, hitInfo)) {
    // The gap to the obstacle's origin, not to the hit point: a vehicle ahead reads as its centre.
    const float d = glm::distance(origin, hitInfo.collider->transform()->position());
    moveSpeed = Mathf::Lerp(moveSpeed, d, t);
    car->SetDrag(Mathf::Lerp(car->drag(), 3.0f, t));
  } else {
    moveSpeed = startSpeed;
    car->SetDrag(Mathf::Lerp(car->drag(), 1.0f, t));
  }
}

engine::Coroutine TrafficCar::SideMoveDecision() {
  co_await engine::WaitForSeconds(sideMovingRandomize);
  // floor of [0, 1.4]: 1 with a chance of 0.4 in 1.4.
  randomValue = static_cast<int>(std::floor(engine::Random::Range(0.0f, 1.4f)));
  const bool preferRight = randomValue == 0;
  const bool first = preferRight ? canRight : canLeft;
  const bool second = preferRight ? canLeft : canRight;
  if (first) {
    StartMove(preferRight);
  } else if (second) {
    StartMove(!preferRight);
  } else {
    moveRight = moveLeft = false;
  }
}

void TrafficCar::StartMove(bool right) {
  sideMoveTemp = transform()->position().x;
  moveRight = right;
  moveLeft = !right;
}

void TrafficCar::OnCollisionEnter(const engine::Collision& collision) {
  // Each of the two vehicles gets this contact, so both go.
  if (collision.collider && collision.collider->CompareTag("Traffic Car")) engine::Destroy(gameObject());
}

}  // namespace traffic
