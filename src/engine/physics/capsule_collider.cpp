/*
 * Turns a radius, an overall height and an axis into a Bullet capsule, its half extents and its
 * volume. All three go through Scaled, so they agree on the scaled dimensions; the setters store
 * first and then report the change.
 */
#include "engine/physics/capsule_collider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

void CapsuleCollider::SetRadius(float radius) {
  radius_ = std::abs(radius);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = std::abs(height);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
  // A bad axis leaves the old one in place, because direction_ later indexes vectors.
  if (axis < 0 || axis > 2) {
    Log::Error("CapsuleCollider on '" + name() + "': direction " + std::to_string(axis) + " is not 0, 1 or 2");
    return;
  }
  direction_ = axis;
  ShapeChanged();
}

void CapsuleCollider::Scaled(const Vector3& scale, float& radius, float& straight) const {
  const int a = direction_, b = (direction_ + 1) % 3, c = (direction_ + 2) % 3;
  // The cross-section stays round, so the larger sideways scale wins. With the defaults at scale
  // (1, 2, 3), radius is 0.5 * 3 = 1.5 and straight is 2 * 2 - 3 = 1.
  radius = radius_ * std::max(scale[b], scale[c]);
  // A capsule shorter than its two ends is a sphere.
  straight = std::max(0.0f, height_ * scale[a] - 2.0f * radius);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vector3& scale) const {
  float radius = 0, straight = 0;
  Scaled(scale, radius, straight);
  switch (direction_) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(radius, straight);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(radius, straight);
    default:
      // Bullet's plain capsule lies along y; its height argument excludes the round ends.
      return std::make_unique<btCapsuleShape>(radius, straight);
  }
}

Vector3 CapsuleCollider::HalfExtents(const Vector3& scale) const {
  float radius = 0, straight = 0;
  Scaled(scale, radius, straight);
  Vector3 half(radius);
  half[direction_] += straight * 0.5f;
  return half;
}

float CapsuleCollider::Volume(const Vector3& scale) const {
  float radius = 0, straight = 0;
  Scaled(scale, radius, straight);
  // A cylinder plus the two ends, which make one sphere.
  return Mathf::PI * radius * radius * (straight + 4.0f / 3.0f * radius);
}

}  // namespace engine
