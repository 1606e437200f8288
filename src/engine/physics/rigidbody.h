#pragma once
// A body simulated by the physics world. Its colliders are the colliders on its own object and on
// children that have no nearer Rigidbody; together they form one compound shape.
//
// Each physics step of length h, a dynamic body's velocity follows
//     v <- (v + a*h) / (1 + drag*h),   a = F/m + A + g (g only with useGravity)
// where F is the sum of ForceMode::Force forces and A of ForceMode::Acceleration ones added since
// the last step (then cleared). Angular velocity follows the same law with the torques and
// angularDrag. A constant force F therefore ends at the terminal speed F / (m * drag), and with no
// force a speed decays by 1 / (1 + drag*h) per step. Impulses and velocity changes act on the
// velocity at once and are damped by the same law from the next step on.
// Bodies never sleep: a force added at any time moves the body at the next step.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
  Force,           // continuous, divided by the mass
  Acceleration,    // continuous, mass ignored
  Impulse,         // at once, divided by the mass
  VelocityChange,  // at once, mass ignored
};

// Freezes along world axes; combine with |.
enum class RigidbodyConstraints : int {
  None = 0,
  FreezePositionX = 2,
  FreezePositionY = 4,
  FreezePositionZ = 8,
  FreezeRotationX = 16,
  FreezeRotationY = 32,
  FreezeRotationZ = 64,
  FreezePosition = 14,
  FreezeRotation = 112,
  FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
  return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// How a body's contacts are found. Discrete: where the body stands at each step, so a body that
// moves further in one step than an obstacle is thick may pass through it. Continuous: each step's
// motion is swept as well, and a motion into a collider the body would collide with stops where
// they meet (motion along it goes on); the contact begins at the next step with the impact speed.
enum class CollisionDetectionMode { Discrete, Continuous };

class Rigidbody : public Component {
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use) { useGravity_ = use; }
  // A kinematic body stops, ignores forces and moves only where it is put; its contacts with
  // dynamic bodies and its triggers keep working. Made dynamic again it starts from rest.
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints constraints);
  CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);

  // Centre of mass relative to the object's position, along its axes, in world units. Until it is
  // set, it is the volume-weighted centre of the solid colliders.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(const Vector3& local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  // Radians per second about world axes.
  Vector3 angularVelocity() const;
  void SetAngularVelocity(const Vector3& w);
  // Velocity of the body at a world point, rotation included.
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);

  // The object's pose as the body holds it. Setting it moves body and Transform at once (a
  // teleport: velocities are kept).
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  // Moves the body at the next physics step. A kinematic body travels there with the velocity
  // that takes (and pushes dynamic bodies on its way); a dynamic one is placed there.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  friend class ContactTracker;

  // Bullet's body frame sits at the centre of mass; the object's pivot is offset from it.
  void SetBulletPose(const Vector3& pivot, const Quaternion& rot, bool teleport);
  void PivotPose(Vector3& pivot, Quaternion& rot) const;
  Vector3 AutomaticCenterOfMass() const;
  void UpdateMassProperties();
  void AttachSolid(Collider* c);
  void DetachSolid(Collider* c);
  // After colliders came, went or moved: child poses, centre of mass, inertia.
  void RefreshShape();
  void PlaceTrigger(Collider* c);
  // Before a step: follows Transform changes of the object and its colliders; collects colliders
  // whose shape must be rebuilt (scale changed, no longer below this body).
  void SyncFromTransforms(float h, std::vector<Collider*>& rebuild);
  // Turns the forces gathered since the last step into velocity (the drag law above).
  void Integrate(float h, const Vector3& gravity);
  void ClearForces();
  void WriteBack();

  PhysicsWorld* world_ = nullptr;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btCollisionShape> empty_;  // stands in while no solid collider is attached
  std::unique_ptr<btRigidBody> body_;
  std::vector<Collider*> solids_;    // in the order of the compound's children
  std::vector<Collider*> triggers_;  // attached trigger volumes, each its own Bullet object
  size_t worldIndex_ = 0;
  int wheelsThisStep_ = 0;  // the world's count of this body's wheels in the step under way

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
  bool explicitCenterOfMass_ = false;
  Vector3 centerOfMass_{0, 0, 0};  // as set by the game
  Vector3 comInUse_{0, 0, 0};      // what Bullet's body frame is offset by now
  bool massDirty_ = true;

  Vector3 force_{0, 0, 0};
  Vector3 acceleration_{0, 0, 0};
  Vector3 torque_{0, 0, 0};
  Vector3 angularAcceleration_{0, 0, 0};

  bool hasMovePosition_ = false;
  bool hasMoveRotation_ = false;
  Vector3 movePosition_{0, 0, 0};
  Quaternion moveRotation_{1, 0, 0, 0};
  bool moved_ = false;  // a MovePosition/MoveRotation was carried out in this step

  // The Transform pose and layer last exchanged with Bullet, to tell game moves from our own.
  Vector3 syncedPosition_{0, 0, 0};
  Quaternion syncedRotation_{1, 0, 0, 0};
  int syncedLayer_ = 0;
  // Velocity at the start of the step, for the impact speed of contacts.
  Vector3 stepStartVelocity_{0, 0, 0};
};

}  // namespace engine
