#pragma once
// The physics service: one Bullet world per engine, stepped once per engine physics step with the
// step length (no substeps). Gravity (0, -9.81, 0).
//
// Each step: colliders and bodies that joined or changed are bound; Transform changes made by game
// code since the last step are pushed to Bullet (a moved dynamic or kinematic body is teleported,
// a static collider follows its object); wheels add their forces; the gathered forces become
// velocity (see rigidbody.h for the drag law); Bullet simulates; dynamic bodies write their poses
// back to their Transforms; then the contact and trigger events of the step are sent.
//
// Settings:
// - queriesHitTriggers (default false): whether ray casts that do not say otherwise hit trigger
//   volumes. Off, a ray passes through triggers such as near-pass volumes and side sensors.
// - A layer-collision matrix (default: every layer meets every layer). It looks at the layer of a
//   collider's object, except that a body's solid colliders all count as its body object's layer;
//   ray casts always look at each collider's own layer.
//
// Bodies, colliders and wheels join when enabled on an active object and leave when disabled,
// deactivated or destroyed; their Bullet objects are made at the next step or query.
//
// A body in continuous collision detection has its motion swept each step (swept_dynamics_world.h).
//
// Which pairs meet: colliders of one body never meet each other. Two solid colliders collide when
// at least one belongs to a dynamic body. A trigger reports overlaps with any collider, trigger or
// not, when at least one of the two has a body (kinematic ones included). Contacts and overlaps
// begin when the shapes touch (for some shape pairs Bullet reports them from 0.02 units apart) and
// end when the shapes are more than 0.02 units apart; a body's solid collider (a child of the
// body's compound shape) ends its contacts and overlaps as soon as the shapes' boxes part.

#include <memory>
#include <vector>

#include "engine/core/engine_service.h"
#include "engine/core/math.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics.h"

class btCollisionObject;
class btDefaultCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btSequentialImpulseConstraintSolver;
class btDiscreteDynamicsWorld;
struct btOverlapFilterCallback;
struct btCollisionAlgorithmCreateFunc;

namespace engine {

class Collider;
class Rigidbody;
class Transform;
struct RayFound;
class WheelCollider;

class PhysicsWorld : public EngineService {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The running engine's world; one is added to the engine on first use.
  static PhysicsWorld& Get();
  // The running engine's world, or null when there is none yet.
  static PhysicsWorld* Find();

  const Vector3& gravity() const { return gravity_; }
  void SetGravity(const Vector3& g) { gravity_ = g; }
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }
  void SetLayersCollide(int layer1, int layer2, bool collide);
  bool LayersCollide(int layer1, int layer2) const;

  // Ray cast; fills `nearest` with the closest hit and/or `all` with every hit (nearest first).
  // Colliders of `ignoreBody` are skipped (wheels use this to look past their own car).
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
               QueryTriggerInteraction triggers, RaycastHit* nearest, std::vector<RaycastHit>* all,
               const Rigidbody* ignoreBody = nullptr);

  void PhysicsStep(float dt) override;

 private:
  friend class Rigidbody;
  friend class Collider;
  friend class WheelCollider;
  friend class ContactTracker;
  friend struct PairFilter;

  void Add(Rigidbody* body);
  void Remove(Rigidbody* body);
  void Add(Collider* collider);
  void Remove(Collider* collider);
  // Leaves without sending exits (a collider freed outside the engine's teardown).
  void Drop(Collider* collider);
  void Add(WheelCollider* wheel);
  void Remove(WheelCollider* wheel);
  // The collider's shape or trigger flag changed: it is rebuilt before the next step or query.
  void Rebind(Collider* collider);
  // Puts a body back into Bullet after a change of kind (kinematic, solid shapes present).
  void ReAddBody(Rigidbody* body);

  // Binds every collider that waits for its Bullet shape.
  void Flush();
  void Bind(Collider* c);
  void Unbind(Collider* c);
  // The nearest Rigidbody in the world on this Transform or a parent.
  Rigidbody* FindBody(const Transform* from) const;
  void SyncBeforeStep(float h);
  void RefreshPairs(btCollisionObject* object);
  template <class T>
  static void SwapRemove(std::vector<T*>& list, T* item);

  Collider* ResolveCollider(const btCollisionObject* object, int child) const;
  bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const;

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btCollisionAlgorithmCreateFunc> boxPairs_;

  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  std::vector<WheelCollider*> wheels_;
  // Scratch of each step and ray, kept so that a steady step allocates nothing.
  std::vector<Rigidbody*> wheelOwners_;
  std::vector<Collider*> rebuild_;
  std::vector<RayFound> rayHits_;
  bool bindPending_ = false;
  ContactTracker tracker_;

  Vector3 gravity_{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers_ = false;
  unsigned layerCollides_[32];
};

}  // namespace engine
