/*
 * Supplies a sphere's Bullet shape, bounds and volume, all worked out from the same scaled radius.
 */
#include "engine/physics/sphere_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float radius) {
  radius_ = std::abs(radius);
  ShapeChanged();
}

float SphereCollider::ScaledRadius(const Vector3& scale) const {
  // The largest axis decides, so the sphere stays round: radius 0.5 under scale (1, 3, 2) becomes
  // 1.5.
  return radius_ * std::max({scale.x, scale.y, scale.z});
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vector3& scale) const {
  return std::make_unique<btSphereShape>(ScaledRadius(scale));
}

Vector3 SphereCollider::HalfExtents(const Vector3& scale) const { return Vector3(std::fabs(ScaledRadius(scale))); }

float SphereCollider::Volume(const Vector3& scale) const {
  const float r = ScaledRadius(scale);
  return 4.0f / 3.0f * Mathf::PI * r * r * r;
}

}  // namespace engine
