#pragma once
// What a contact event tells each of the two objects involved.

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// A velocity whose length() is its magnitude (on a plain vector, length() is the component count).
struct VelocityVector : Vector3 {
  VelocityVector() : Vector3(0.0f) {}
  VelocityVector(const Vector3& v) : Vector3(v) {}
  float length() const { return glm::length(static_cast<const Vector3&>(*this)); }
  float magnitude() const { return length(); }
};

struct ContactPoint {
  Vector3 point{0, 0, 0};
  // Points from the other collider towards this one: the way this one is pushed.
  Vector3 normal{0, 0, 0};
  // Distance between the surfaces; negative while they overlap.
  float separation = 0.0f;
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// Handed to OnCollisionEnter/Exit; every pointer describes the other side and is valid during the
// call only.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the object the other collider sits on
  Rigidbody* rigidbody = nullptr;    // the other collider's body; null for a static collider
  // Velocity of the other body minus this one's, taken from the velocities both had at the start
  // of the physics step in which they first touched (after impulses, before that step's forces
  // and contacts). relativeVelocity.length() is the impact speed. On exit: the current velocities.
  VelocityVector relativeVelocity;
  std::vector<ContactPoint> contacts;  // empty on exit

  Transform* transform() const;
};

}  // namespace engine
