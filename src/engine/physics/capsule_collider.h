#pragma once
// A capsule collider: a cylinder with round ends, `height` long overall (ends included), along
// the local axis `direction` (0 = x, 1 = y, 2 = z).

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
  Vector3 HalfExtents(const Vector3& scale) const override;
  float Volume(const Vector3& scale) const override;

 private:
  // Radius and length of the straight part at this scale.
  void Scaled(const Vector3& scale, float& radius, float& straight) const;
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
