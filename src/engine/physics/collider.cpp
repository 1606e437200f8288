#include "engine/physics/collider.h"

#include "engine/core/game_object.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
  // The engine removes colliders in OnDisable; this only covers one freed some other way.
  if (world_) world_->Drop(this);
}

void Collider::OnEnable() { PhysicsWorld::Get().Add(this); }

void Collider::OnDisable() {
  if (world_) world_->Remove(this);
}

void Collider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void Collider::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (world_ && bound_) world_->Rebind(this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (bound_) return body_;
  PhysicsWorld* world = world_ ? world_ : PhysicsWorld::Find();
  return world ? world->FindBody(transform()) : nullptr;
}

Bounds Collider::bounds() const {
  Vector3 pos, scale;
  Quaternion rot;
  WorldPose(pos, rot, scale);
  // The shape's box turned into world axes, as Bullet bounds a shape, without making one.
  const glm::mat3 turn = glm::mat3_cast(rot);
  const Vector3 half = HalfExtents(scale);
  Vector3 extent(0.0f);
  for (int axis = 0; axis < 3; ++axis) extent += glm::abs(turn[axis]) * half[axis];
  return {pos, extent * 2.0f};
}

bool Collider::PoseInBody(const Rigidbody* body, Vector3& pos, Quaternion& rot, Vector3& scale) const {
  const Transform* top = body->transform();
  Vector3 p = center_;
  Quaternion r = kIdentity;
  Vector3 s(1.0f);
  // Local poses composed up to the body, as Transform composes them (scale without shear).
  for (const Transform* t = transform(); t != top; t = t->parent()) {
    if (!t) return false;
    p = t->localPosition() + t->localRotation() * (t->localScale() * p);
    r = t->localRotation() * r;
    s = t->localScale() * s;
  }
  const Vector3 bodyScale = top->lossyScale();
  pos = bodyScale * p;
  rot = glm::normalize(r);
  scale = glm::abs(bodyScale * s);
  return true;
}

void Collider::WorldPose(Vector3& pos, Quaternion& rot, Vector3& scale) const {
  pos = transform()->TransformPoint(center_);
  rot = transform()->rotation();
  scale = glm::abs(transform()->lossyScale());
}

}  // namespace engine
