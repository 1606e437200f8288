#pragma once
// Base of the collider shapes. A collider moves with the nearest Rigidbody on its object or a
// parent (attachedRigidbody); without one it is static and follows its Transform when moved.
// The shape takes the object's lossy scale. A trigger collider reports overlaps
// (OnTriggerEnter/Exit) instead of colliding.

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/bounds.h"

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  // Centre of the shape in the object's local space.
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape as the Transforms place it now.
  Bounds bounds() const;

 protected:
  // The Bullet shape at this absolute world scale, centred on center().
  virtual std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const = 0;
  virtual float Volume(const Vector3& scale) const = 0;
  // Half the size of that shape's own box, in the shape's axes (what Bullet's box of it would be).
  virtual Vector3 HalfExtents(const Vector3& scale) const = 0;
  // Dimension setters call this so the world rebuilds the shape before the next step or query.
  void ShapeChanged();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;
  friend class ContactTracker;

  // Pose of the shape's centre relative to the body's pivot (unscaled, along the body's axes) and
  // the collider's absolute lossy scale; false once the collider is no longer under the body.
  bool PoseInBody(const Rigidbody* body, Vector3& pos, Quaternion& rot, Vector3& scale) const;
  // World pose of the shape's centre and the absolute lossy scale.
  void WorldPose(Vector3& pos, Quaternion& rot, Vector3& scale) const;

  Vector3 center_{0, 0, 0};
  bool isTrigger_ = false;

  PhysicsWorld* world_ = nullptr;
  size_t worldIndex_ = 0;
  bool bound_ = false;  // has its Bullet shape in the world
  bool boundAsTrigger_ = false;
  Rigidbody* body_ = nullptr;
  std::unique_ptr<btCollisionShape> shape_;
  std::unique_ptr<btCollisionObject> object_;  // own Bullet object: static colliders and triggers
  int childIndex_ = -1;                        // index in the body's compound (solid colliders)
  Vector3 scale_{1, 1, 1};
  // Pose relative to the body's pivot, or the world pose of a static collider, as last synced.
  Vector3 syncedPosition_{0, 0, 0};
  Quaternion syncedRotation_{1, 0, 0, 0};
  int syncedLayer_ = 0;
};

}  // namespace engine
