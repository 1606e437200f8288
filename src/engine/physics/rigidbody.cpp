/*
 * Keeps one simulated body in two forms that must agree: the Transform, which holds the pivot, and
 * Bullet's body, whose frame sits at the centre of mass, comInUse_ away. SyncFromTransforms
 * carries game changes into Bullet before a step, Integrate turns the gathered forces into
 * velocity, and WriteBack carries the resulting pose out. The synced pose tells a change made by
 * the game from one made by WriteBack. Colliders that come, go or move set massDirty_, and
 * RefreshShape then renews centre, inertia and pose together.
 */
#include "engine/physics/rigidbody.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"

namespace engine {

using bullet::FromBt;
using bullet::MakeTransform;
using bullet::ToBt;

namespace {
// A body with no solid collider still turns, like a unit cube of its mass.
btVector3 CubeInertia(float mass) { return btVector3(1, 1, 1) * (mass / 6.0f); }
// A continuous body's motion is swept once it is longer than this; shorter steps cannot pass
// through anything that the contacts would not find.
constexpr btScalar kSweptMotion = 0.01f;
}  // namespace

// Both shapes are declared before body_ and so are destroyed after it; the body only holds a raw
// pointer to the one in use.
Rigidbody::Rigidbody() : compound_(std::make_unique<btCompoundShape>()), empty_(std::make_unique<btEmptyShape>()) {
  btRigidBody::btRigidBodyConstructionInfo info(mass_, nullptr, empty_.get(), CubeInertia(mass_));
  body_ = std::make_unique<btRigidBody>(info);
  body_->setUserPointer(this);
  body_->setUserIndex(bullet::kBodyObject);
  // Gravity and drag come from Integrate; Bullet's sleeping would stop bodies that forces still push,
  // and its gyroscopic term would bend the angular drag law.
  body_->setActivationState(DISABLE_DEACTIVATION);
  body_->setDamping(0, 0);
  body_->setGravity(btVector3(0, 0, 0));
  body_->setFlags((body_->getFlags() | BT_DISABLE_WORLD_GRAVITY) & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
}

Rigidbody::~Rigidbody() {
  // The engine removes bodies in OnDisable; this only covers one freed some other way.
  if (world_) world_->Remove(this);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().Add(this); }

void Rigidbody::OnDisable() {
  if (world_) world_->Remove(this);
}

// ---------------------------------------------------------------------------------------------
// Properties.

void Rigidbody::SetMass(float mass) {
  // The negated comparison also catches NaN. The mass is a divisor in AddForce and Integrate, so
  // it must stay above zero.
  if (!(mass > 0.0f)) {
    Log::Error("Rigidbody on '" + name() + "': mass " + std::to_string(mass) + " is not positive; using 1e-7");
    mass = 1e-7f;
  }
  mass_ = mass;
  UpdateMassProperties();
}

// With drag held at 0 or more, the divisor 1 + drag * h in Integrate cannot drop below 1.
void Rigidbody::SetDrag(float drag) { drag_ = std::max(0.0f, drag); }

void Rigidbody::SetAngularDrag(float drag) { angularDrag_ = std::max(0.0f, drag); }

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  // Either way the body starts from rest: frozen now, or released to fall from where it stood.
  body_->setLinearVelocity(btVector3(0, 0, 0));
  body_->setAngularVelocity(btVector3(0, 0, 0));
  // Bullet derives a kinematic body's velocity from the interpolation pose to the current one;
  // making them equal leaves no motion to derive.
  body_->setInterpolationWorldTransform(body_->getWorldTransform());
  body_->setInterpolationLinearVelocity(btVector3(0, 0, 0));
  body_->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  ClearForces();
  hasMovePosition_ = hasMoveRotation_ = false;
  // Sets the kinematic flag, which has to be right before the body is added again below.
  UpdateMassProperties();
  // Which pairs meet depends on the kind of body, and pairs are decided as they appear.
  if (world_) world_->ReAddBody(this);
}

void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
  constraints_ = constraints;
  // Sets the new factors first, since the lines below use them to strip motion on frozen axes: (3,
  // 2, 0) under FreezePositionY becomes (3, 0, 0).
  UpdateMassProperties();
  body_->setLinearVelocity(body_->getLinearVelocity() * body_->getLinearFactor());
  body_->setAngularVelocity(body_->getAngularVelocity() * body_->getAngularFactor());
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  collisionDetectionMode_ = mode;
  // The world sweeps the bodies that have a motion threshold (swept_dynamics_world.h).
  body_->setCcdMotionThreshold(mode == CollisionDetectionMode::Continuous ? kSweptMotion : 0);
}

Vector3 Rigidbody::centerOfMass() const { return explicitCenterOfMass_ ? centerOfMass_ : comInUse_; }

void Rigidbody::SetCenterOfMass(const Vector3& local) {
  explicitCenterOfMass_ = true;
  centerOfMass_ = local;
  // Outside a world the value is only stored; comInUse_ takes it over when RefreshShape next runs.
  if (world_) RefreshShape();
}

void Rigidbody::ResetCenterOfMass() {
  explicitCenterOfMass_ = false;
  if (world_) RefreshShape();
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (world_) return FromBt(body_->getCenterOfMassPosition());
  return transform()->position() + transform()->rotation() * centerOfMass();
}

Vector3 Rigidbody::velocity() const { return FromBt(body_->getLinearVelocity()); }

void Rigidbody::SetVelocity(const Vector3& v) {
  if (!isKinematic_) body_->setLinearVelocity(ToBt(v) * body_->getLinearFactor());
}

Vector3 Rigidbody::angularVelocity() const { return FromBt(body_->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  if (!isKinematic_) body_->setAngularVelocity(ToBt(w) * body_->getAngularFactor());
}

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  // Turning adds the cross product of angular velocity and lever arm: at (0, 2, 0) rad/s, a point
  // 3 units along x from the centre of mass gains (0, 0, -6).
  return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

// ---------------------------------------------------------------------------------------------
// Forces.

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic_) return;
  // The continuous modes pile up until Integrate, the other two change the velocity now. With mass
  // 2, an Impulse of 10 adds 5 at once, while a Force of 10 over a step of 0.02 adds 0.1 before
  // drag.
  switch (mode) {
    case ForceMode::Force:
      force_ += force;
      break;
    case ForceMode::Acceleration:
      acceleration_ += force;
      break;
    case ForceMode::Impulse:
      SetVelocity(velocity() + force / mass_);
      break;
    case ForceMode::VelocityChange:
      SetVelocity(velocity() + force);
      break;
  }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      torque_ += torque;
      break;
    case ForceMode::Acceleration:
      angularAcceleration_ += torque;
      break;
    case ForceMode::Impulse:
      // The world-space inverse inertia plays the part that dividing by the mass plays in
      // AddForce; it depends on the body's present orientation.
      SetAngularVelocity(angularVelocity() + FromBt(body_->getInvInertiaTensorWorld() * ToBt(torque)));
      break;
    case ForceMode::VelocityChange:
      SetAngularVelocity(angularVelocity() + torque);
      break;
  }
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
  AddForce(force, mode);
  // The lever arm is taken from the centre of mass at the time of the call, so a force through
  // that point adds no turn. In the modes that ignore mass, the cross product is applied without
  // the inertia.
  AddTorque(glm::cross(worldPoint - worldCenterOfMass(), force), mode);
}

void Rigidbody::ClearForces() { force_ = acceleration_ = torque_ = angularAcceleration_ = Vector3(0.0f); }

void Rigidbody::Integrate(float h, const Vector3& gravity) {
  if (!isKinematic_) {
    const Vector3 linearFactor = FromBt(body_->getLinearFactor());
    const Vector3 angularFactor = FromBt(body_->getAngularFactor());
    const Vector3 a = force_ / mass_ + acceleration_ + (useGravity_ ? gravity : Vector3(0.0f));
    // The factor multiplies the whole new velocity, so gravity cannot leak into a frozen axis.
    // From rest with a = 5, drag 0.5 and h = 0.02, the speed becomes 0.1 / 1.01, about 0.099.
    const Vector3 v = (velocity() + a * h) * linearFactor / (1.0f + drag_ * h);
    const Vector3 alpha = FromBt(body_->getInvInertiaTensorWorld() * ToBt(torque_)) + angularAcceleration_;
    const Vector3 w = (angularVelocity() + alpha * h) * angularFactor / (1.0f + angularDrag_ * h);
    body_->setLinearVelocity(ToBt(v));
    body_->setAngularVelocity(ToBt(w));
  }
  ClearForces();
}

// ---------------------------------------------------------------------------------------------
// Pose.

void Rigidbody::SetBulletPose(const Vector3& pivot, const Quaternion& rot, bool teleport) {
  // A pivot at (5, 0, 0) with centre (0, 1, 0), turned 90 degrees about z, puts Bullet's origin at
  // (4, 0, 0); PivotPose subtracts the same rotated offset to get the pivot back.
  const btTransform t = MakeTransform(pivot + rot * comInUse_, rot);
  // For a kinematic body this call saves the old pose as the interpolation pose, so the teleport
  // line has to come after it to overwrite that.
  body_->setCenterOfMassTransform(t);
  // A kinematic body gets its velocity from where it was; a teleport leaves it at rest.
  if (teleport) body_->setInterpolationWorldTransform(t);
}

void Rigidbody::PivotPose(Vector3& pivot, Quaternion& rot) const {
  const btTransform& t = body_->getCenterOfMassTransform();
  rot = FromBt(t.getRotation());
  pivot = FromBt(t.getOrigin()) - rot * comInUse_;
}

Vector3 Rigidbody::position() const {
  if (!world_) return transform()->position();
  Vector3 p;
  Quaternion q;
  PivotPose(p, q);
  return p;
}

Quaternion Rigidbody::rotation() const {
  if (!world_) return transform()->rotation();
  Vector3 p;
  Quaternion q;
  PivotPose(p, q);
  return q;
}

void Rigidbody::SetPosition(const Vector3& p) {
  transform()->SetPosition(p);
  if (!world_) return;
  // Read back rather than copied from p: SyncFromTransforms compares exactly, and any difference
  // would pass for a game move and teleport the body again.
  syncedPosition_ = transform()->position();
  syncedRotation_ = transform()->rotation();
  SetBulletPose(syncedPosition_, syncedRotation_, true);
  for (Collider* c : triggers_) PlaceTrigger(c);
}

void Rigidbody::SetRotation(const Quaternion& q) {
  transform()->SetRotation(q);
  if (!world_) return;
  syncedPosition_ = transform()->position();
  syncedRotation_ = transform()->rotation();
  SetBulletPose(syncedPosition_, syncedRotation_, true);
  for (Collider* c : triggers_) PlaceTrigger(c);
}

void Rigidbody::MovePosition(const Vector3& p) {
  if (!world_) {
    transform()->SetPosition(p);
    return;
  }
  // Only noted here and carried out by the next SyncFromTransforms; of several calls before a
  // step, the last one counts.
  hasMovePosition_ = true;
  movePosition_ = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  if (!world_) {
    transform()->SetRotation(q);
    return;
  }
  hasMoveRotation_ = true;
  moveRotation_ = glm::normalize(q);
}

// ---------------------------------------------------------------------------------------------
// Shape and mass.

void Rigidbody::UpdateMassProperties() {
  // Read before setMassProps, which alters the static flag itself; the other flags pass through
  // unchanged.
  int flags =
      body_->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (isKinematic_) {
    body_->setMassProps(0, btVector3(0, 0, 0));
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  } else {
    btVector3 inertia = CubeInertia(mass_);
    // Bullet takes a compound's inertia from its bounding box, which means nothing without
    // children; the cube value then stays, for example 1 per axis at mass 6.
    if (!solids_.empty()) compound_->calculateLocalInertia(mass_, inertia);
    body_->setMassProps(mass_, inertia);
  }
  // setMassProps marks a massless body static; it is kinematic, or dynamic, instead.
  body_->setCollisionFlags(flags);
  auto keep = [this](RigidbodyConstraints axis) { return HasConstraint(constraints_, axis) ? 0.0f : 1.0f; };
  body_->setLinearFactor(btVector3(keep(RigidbodyConstraints::FreezePositionX),
                                   keep(RigidbodyConstraints::FreezePositionY),
                                   keep(RigidbodyConstraints::FreezePositionZ)));
  body_->setAngularFactor(btVector3(keep(RigidbodyConstraints::FreezeRotationX),
                                    keep(RigidbodyConstraints::FreezeRotationY),
                                    keep(RigidbodyConstraints::FreezeRotationZ)));
  // Refreshes the world-space tensor now, because AddTorque and Integrate may read it before
  // Bullet next updates it.
  body_->updateInertiaTensor();
}

Vector3 Rigidbody::AutomaticCenterOfMass() const {
  Vector3 sum(0.0f);
  float total = 0.0f;
  for (const Collider* c : solids_) {
    const float v = c->Volume(c->scale_);
    sum += c->syncedPosition_ * v;
    total += v;
  }
  // Volumes 1 at x = 0 and 3 at x = 4 give a centre at x = 3. With no volume at all the centre
  // falls on the pivot instead of dividing by zero.
  return total > 0.0f ? sum / total : Vector3(0.0f);
}

void Rigidbody::AttachSolid(Collider* c) {
  // Taken before the push, so it is the index the new compound child gets as well; solids_ and the
  // children must keep the same order.
  c->childIndex_ = static_cast<int>(solids_.size());
  solids_.push_back(c);
  compound_->addChildShape(MakeTransform(c->syncedPosition_ - comInUse_, c->syncedRotation_), c->shape_.get());
  massDirty_ = true;
}

void Rigidbody::DetachSolid(Collider* c) {
  const int i = c->childIndex_;
  // Ignores a collider that is not in this list. childIndex_ is not reset on detaching, so the
  // comparison with c also makes a second call harmless.
  if (i < 0 || static_cast<size_t>(i) >= solids_.size() || solids_[i] != c) return;
  // Bullet moves the last child into the freed slot; the list follows it.
  compound_->removeChildShapeByIndex(i);
  // Detaching A from A, B, C leaves C, B with C's index now 0. If c is the last one, this assigns
  // it to itself and the pop removes it.
  solids_[i] = solids_.back();
  solids_[i]->childIndex_ = i;
  solids_.pop_back();
  massDirty_ = true;
  if (world_) world_->bindPending_ = true;
}

void Rigidbody::RefreshShape() {
  Vector3 pivot;
  Quaternion rot;
  // Must be read while comInUse_ still holds the old offset; setting the same pivot again below
  // keeps the object in place when its centre shifts.
  PivotPose(pivot, rot);
  comInUse_ = explicitCenterOfMass_ ? centerOfMass_ : AutomaticCenterOfMass();
  for (size_t i = 0; i < solids_.size(); ++i) {
    compound_->updateChildTransform(static_cast<int>(i),
                                    MakeTransform(solids_[i]->syncedPosition_ - comInUse_, solids_[i]->syncedRotation_),
                                    false);
  }
  // Done once for all children, as the loop passes false to put it off, and before
  // UpdateMassProperties, whose inertia comes from these bounds.
  compound_->recalculateLocalAabb();
  btCollisionShape* shape = solids_.empty() ? empty_.get() : compound_.get();
  const bool newShape = body_->getCollisionShape() != shape;
  body_->setCollisionShape(shape);
  UpdateMassProperties();
  // As a teleport, so that a shifted centre gives a kinematic body no velocity.
  SetBulletPose(pivot, rot, true);
  massDirty_ = false;
  if (world_) {
    if (newShape) {
      world_->ReAddBody(this);
    } else {
      world_->world_->updateSingleAabb(body_.get());
    }
  }
  for (Collider* c : triggers_) PlaceTrigger(c);
}

void Rigidbody::PlaceTrigger(Collider* c) {
  c->object_->setWorldTransform(body_->getCenterOfMassTransform() *
                                MakeTransform(c->syncedPosition_ - comInUse_, c->syncedRotation_));
}

// ---------------------------------------------------------------------------------------------
// The step.

void Rigidbody::SyncFromTransforms(float h, std::vector<Collider*>& rebuild) {
  // world_ is used without a check from here on, so the body must be in a world when this is
  // called.
  if (gameObject()->layer != syncedLayer_) {
    syncedLayer_ = gameObject()->layer;
    world_->RefreshPairs(body_.get());
  }
  for (const auto* list : {&solids_, &triggers_}) {
    for (Collider* c : *list) {
      Vector3 pos, scale;
      Quaternion rot;
      if (!c->PoseInBody(this, pos, rot, scale) || scale != c->scale_) {
        // Only collected: detaching here would reorder the list being walked.
        rebuild.push_back(c);
        continue;
      }
      if (pos != c->syncedPosition_ || rot != c->syncedRotation_) {
        c->syncedPosition_ = pos;
        c->syncedRotation_ = rot;
        massDirty_ = true;
      }
      if (c->object_ && c->gameObject()->layer != c->syncedLayer_) {
        c->syncedLayer_ = c->gameObject()->layer;
        world_->RefreshPairs(c->object_.get());
      }
    }
  }
  // Comes before the pose is compared, because SetBulletPose below needs the new comInUse_.
  if (massDirty_) RefreshShape();

  const Vector3 p = transform()->position();
  const Quaternion q = transform()->rotation();
  if (p != syncedPosition_ || q != syncedRotation_) {
    syncedPosition_ = p;
    syncedRotation_ = q;
    SetBulletPose(p, q, true);
  }
  stepStartVelocity_ = isKinematic_ ? Vector3(0.0f) : velocity();
  if (hasMovePosition_ || hasMoveRotation_) {
    Vector3 pivot;
    Quaternion rot;
    PivotPose(pivot, rot);
    const Vector3 target = hasMovePosition_ ? movePosition_ : pivot;
    // Measured from the pose set above, so a Transform change in the same step is a jump and not
    // part of the speed. A target 0.1 away with h = 0.02 gives 5.
    if (isKinematic_) stepStartVelocity_ = (target - pivot) / h;
    SetBulletPose(target, hasMoveRotation_ ? moveRotation_ : rot, !isKinematic_);
    hasMovePosition_ = hasMoveRotation_ = false;
    moved_ = true;
  }
  for (Collider* c : triggers_) PlaceTrigger(c);
}

void Rigidbody::WriteBack() {
  // An unmoved kinematic body has its pose from the Transform already; writing it back could only
  // add rounding.
  if (isKinematic_ && !moved_) return;
  moved_ = false;
  Vector3 p;
  Quaternion q;
  PivotPose(p, q);
  transform()->SetPosition(p);
  transform()->SetRotation(q);
  syncedPosition_ = transform()->position();
  syncedRotation_ = transform()->rotation();
}

}  // namespace engine
