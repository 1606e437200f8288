#pragma once
// A sphere collider; its radius grows with the largest axis of the object's scale.

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
  Vector3 HalfExtents(const Vector3& scale) const override;
  float Volume(const Vector3& scale) const override;

 private:
  float ScaledRadius(const Vector3& scale) const;
  float radius_ = 0.5f;
};

}  // namespace engine
