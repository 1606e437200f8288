/*
 * Keeps a box's size non-negative and derives its Bullet shape, half extents and volume from that
 * size times the scale passed in.
 */
#include "engine/physics/box_collider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/log.h"

namespace engine {

void BoxCollider::SetSize(const Vector3& size) {
  if (size.x < 0 || size.y < 0 || size.z < 0) {
    Log::Error("BoxCollider on '" + name() + "': a negative size is used as its absolute value");
  }
  // Stored before ShapeChanged, so a rebuild reads the new size; (-2, 1, 1) becomes (2, 1, 1).
  size_ = glm::abs(size);
  ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vector3& scale) const {
  // btBoxShape takes half extents: size 2 at scale 3 gives 3.
  const Vector3 half = size_ * scale * 0.5f;
  return std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
}

Vector3 BoxCollider::HalfExtents(const Vector3& scale) const { return glm::abs(size_ * scale * 0.5f); }

float BoxCollider::Volume(const Vector3& scale) const {
  const Vector3 s = size_ * scale;
  return s.x * s.y * s.z;
}

}  // namespace engine
