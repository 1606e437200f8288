#pragma once
// A box collider: size along the object's local axes, around center().

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  const Vector3& size() const { return size_; }
  void SetSize(const Vector3& size);

 protected:
  std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
  Vector3 HalfExtents(const Vector3& scale) const override;
  float Volume(const Vector3& scale) const override;

 private:
  Vector3 size_{1, 1, 1};
};

}  // namespace engine
