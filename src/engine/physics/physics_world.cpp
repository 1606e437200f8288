#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/ray_query.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/swept_dynamics_world.h"
#include "engine/physics/trigger_box_algorithm.h"
#include "engine/physics/wheel_collider.h"

namespace engine {

using bullet::FromBt;
using bullet::MakeTransform;
using bullet::ToBt;

// Decides, when two Bullet objects' boxes first overlap, whether the pair is worth tracking.
struct PairFilter : btOverlapFilterCallback {
  explicit PairFilter(const PhysicsWorld* w) : world(w) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return world->ShouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                             static_cast<const btCollisionObject*>(p1->m_clientObject));
  }
  const PhysicsWorld* world;
};

namespace {

// Bullet objects join with one filter group and mask; PairFilter makes the decisions.
constexpr int kGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kMask = btBroadphaseProxy::AllFilter;

// A moving object leaves its slightly padded broad-phase box nearly every step, and each refit
// searches the trees for new pairs. Boxes padded by half their size in the direction of motion
// (Bullet's prediction) are refitted every few steps instead; the extra pairs this keeps are
// dropped by PairNearCallback before any shape test.
constexpr btScalar kBroadphasePrediction = 1;

// Bullet's pools of contact manifolds and pair algorithms; past them it takes from the heap. Its
// default of 4096 each keeps 4.4 MB written to; a ride with a hundred vehicles alive touches a few
// hundred pairs at once.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 1024;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}

// Bullet's object boxes already reach the contact-breaking distance (0.02) beyond the shapes, so
// two boxes apart mean shapes farther apart than a contact or overlap lasts: the pair's points
// end, as the shape test would end them, without running it.
void PairNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  const btBroadphaseProxy* a = pair.m_pProxy0;
  const btBroadphaseProxy* b = pair.m_pProxy1;
  if (TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax)) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  if (!pair.m_algorithm) return;
  static btManifoldArray manifolds;
  manifolds.resize(0);
  pair.m_algorithm->getAllContactManifolds(manifolds);
  for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
}

}  // namespace

template <class T>
void PhysicsWorld::SwapRemove(std::vector<T*>& list, T* item) {
  const size_t index = item->worldIndex_;
  if (index >= list.size() || list[index] != item) return;
  list[index] = list.back();
  list[index]->worldIndex_ = index;
  list.pop_back();
}

PhysicsWorld::PhysicsWorld()
    : config_(std::make_unique<btDefaultCollisionConfiguration>(PoolSizes())),
      dispatcher_(std::make_unique<btCollisionDispatcher>(config_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<SweptDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get())),
      filter_(std::make_unique<PairFilter>(this)),
      boxPairs_(std::make_unique<TriggerBoxAlgorithm::CreateFunc>()) {
  // Gravity and drag are applied by Rigidbody::Integrate so that the drag law holds exactly.
  world_->setGravity(btVector3(0, 0, 0));
  static_cast<btDbvtBroadphase*>(broadphase_.get())->m_prediction = kBroadphasePrediction;
  dispatcher_->setNearCallback(PairNearCallback);
  world_->setForceUpdateAllAabbs(false);
  dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, boxPairs_.get());
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  std::fill(std::begin(layerCollides_), std::end(layerCollides_), 0xFFFFFFFFu);
}

PhysicsWorld::~PhysicsWorld() {
  tracker_.Clear();
  for (Collider* c : colliders_) {
    Unbind(c);
    c->world_ = nullptr;
  }
  for (Rigidbody* b : bodies_) {
    world_->removeRigidBody(b->body_.get());
    b->world_ = nullptr;
  }
  for (WheelCollider* w : wheels_) w->world_ = nullptr;
}

PhysicsWorld* PhysicsWorld::Find() {
  Engine* engine = Engine::Current();
  return engine ? engine->GetService<PhysicsWorld>() : nullptr;
}

PhysicsWorld& PhysicsWorld::Get() {
  Engine* engine = Engine::Current();
  if (!engine) {
    static PhysicsWorld detached;
    Log::Error("Physics was used with no engine running; a detached world answers");
    return detached;
  }
  if (auto* world = engine->GetService<PhysicsWorld>()) return *world;
  auto world = std::make_unique<PhysicsWorld>();
  PhysicsWorld* raw = world.get();
  engine->AddService(std::move(world));
  return *raw;
}

// ---------------------------------------------------------------------------------------------
// Membership.

void PhysicsWorld::Add(Rigidbody* body) {
  body->world_ = this;
  body->worldIndex_ = bodies_.size();
  bodies_.push_back(body);
  body->syncedPosition_ = body->transform()->position();
  body->syncedRotation_ = body->transform()->rotation();
  body->syncedLayer_ = body->gameObject()->layer;
  body->ClearForces();
  body->hasMovePosition_ = body->hasMoveRotation_ = false;
  // Every collider joins afresh at the next Flush; until then the body has no solid shape.
  body->body_->setCollisionShape(body->empty_.get());
  body->massDirty_ = true;
  body->UpdateMassProperties();
  body->SetBulletPose(body->syncedPosition_, body->syncedRotation_, true);
  world_->addRigidBody(body->body_.get(), kGroup, kMask);
  // Colliders below it that were static or moved with a body further up now move with this one.
  for (Collider* c : body->gameObject()->GetComponentsInChildren<Collider>(true)) {
    if (c->world_ != this || !c->bound_) continue;
    if (c->body_ && c->body_->transform()->IsChildOf(body->transform())) continue;
    Unbind(c);
  }
  bindPending_ = true;
}

void PhysicsWorld::Remove(Rigidbody* body) {
  std::vector<Collider*> attached = body->solids_;
  attached.insert(attached.end(), body->triggers_.begin(), body->triggers_.end());
  for (Collider* c : attached) Unbind(c);
  world_->removeRigidBody(body->body_.get());
  SwapRemove(bodies_, body);
  body->world_ = nullptr;
  bindPending_ = true;  // its colliders become static or join a body further up
}

void PhysicsWorld::Add(Collider* collider) {
  collider->world_ = this;
  collider->worldIndex_ = colliders_.size();
  colliders_.push_back(collider);
  bindPending_ = true;
}

void PhysicsWorld::Remove(Collider* collider) {
  // Exits first, while the collider still has its body and object.
  tracker_.Forget(collider, true);
  if (collider->world_ != this) return;
  Unbind(collider);
  SwapRemove(colliders_, collider);
  collider->world_ = nullptr;
}

void PhysicsWorld::Drop(Collider* collider) {
  tracker_.Forget(collider, false);
  Unbind(collider);
  SwapRemove(colliders_, collider);
  collider->world_ = nullptr;
}

void PhysicsWorld::Add(WheelCollider* wheel) {
  wheel->world_ = this;
  wheel->worldIndex_ = wheels_.size();
  wheels_.push_back(wheel);
}

void PhysicsWorld::Remove(WheelCollider* wheel) {
  SwapRemove(wheels_, wheel);
  wheel->world_ = nullptr;
}

void PhysicsWorld::Rebind(Collider* collider) {
  Unbind(collider);
  bindPending_ = true;
}

void PhysicsWorld::ReAddBody(Rigidbody* body) {
  world_->removeRigidBody(body->body_.get());
  world_->addRigidBody(body->body_.get(), kGroup, kMask);
}

// ---------------------------------------------------------------------------------------------
// Binding colliders to Bullet objects.

Rigidbody* PhysicsWorld::FindBody(const Transform* from) const {
  for (const Transform* t = from; t; t = t->parent()) {
    Rigidbody* body = t->gameObject()->GetComponent<Rigidbody>();
    if (body && body->world_ == this) return body;
  }
  return nullptr;
}

void PhysicsWorld::Flush() {
  if (!bindPending_) return;
  for (size_t i = 0; i < colliders_.size(); ++i) {
    if (!colliders_[i]->bound_) Bind(colliders_[i]);
  }
  for (Rigidbody* b : bodies_) {
    if (b->massDirty_) b->RefreshShape();
  }
  bindPending_ = false;
}

void PhysicsWorld::Bind(Collider* c) {
  Rigidbody* body = FindBody(c->transform());
  Vector3 pos, scale;
  Quaternion rot;
  if (!body || !c->PoseInBody(body, pos, rot, scale)) {
    body = nullptr;
    c->WorldPose(pos, rot, scale);
  }
  c->shape_ = c->MakeShape(scale);
  c->scale_ = scale;
  c->syncedPosition_ = pos;
  c->syncedRotation_ = rot;
  c->syncedLayer_ = c->gameObject()->layer;
  c->boundAsTrigger_ = c->isTrigger_;
  c->body_ = body;
  c->bound_ = true;
  if (body && !c->isTrigger_) {
    body->AttachSolid(c);
    return;
  }
  c->object_ = std::make_unique<btCollisionObject>();
  c->object_->setCollisionShape(c->shape_.get());
  c->object_->setUserPointer(c);
  c->object_->setUserIndex(bullet::kColliderObject);
  // A static collider sleeps, so Bullet leaves its box alone until SyncBeforeStep moves it.
  c->object_->setActivationState(body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  int flags = body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (c->isTrigger_) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  c->object_->setCollisionFlags(flags);
  if (body) {
    body->triggers_.push_back(c);
    body->PlaceTrigger(c);
  } else {
    c->object_->setWorldTransform(MakeTransform(pos, rot));
  }
  world_->addCollisionObject(c->object_.get(), kGroup, kMask);
  world_->updateSingleAabb(c->object_.get());
}

void PhysicsWorld::Unbind(Collider* c) {
  if (!c->bound_) return;
  if (c->object_) {
    world_->removeCollisionObject(c->object_.get());
    c->object_.reset();
    if (c->body_) std::erase(c->body_->triggers_, c);
  } else if (c->body_) {
    c->body_->DetachSolid(c);
  }
  c->shape_.reset();
  c->body_ = nullptr;
  c->bound_ = false;
  c->childIndex_ = -1;
}

Collider* PhysicsWorld::ResolveCollider(const btCollisionObject* object, int child) const {
  if (!object) return nullptr;
  switch (object->getUserIndex()) {
    case bullet::kColliderObject:
      return static_cast<Collider*>(object->getUserPointer());
    case bullet::kBodyObject: {
      auto* body = static_cast<Rigidbody*>(object->getUserPointer());
      if (child >= 0 && static_cast<size_t>(child) < body->solids_.size()) return body->solids_[child];
      return body->solids_.size() == 1 ? body->solids_.front() : nullptr;
    }
    default:
      return nullptr;
  }
}

bool PhysicsWorld::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
  struct Side {
    const Rigidbody* body = nullptr;
    bool trigger = false;
    int layer = 0;
  };
  auto describe = [](const btCollisionObject* o) {
    Side s;
    if (o->getUserIndex() == bullet::kBodyObject) {
      s.body = static_cast<const Rigidbody*>(o->getUserPointer());
      s.layer = s.body->syncedLayer_;
    } else if (o->getUserIndex() == bullet::kColliderObject) {
      const auto* c = static_cast<const Collider*>(o->getUserPointer());
      s.body = c->body_;
      s.trigger = c->boundAsTrigger_;
      s.layer = c->syncedLayer_;
    }
    return s;
  };
  const Side sa = describe(a), sb = describe(b);
  if (sa.body && sa.body == sb.body) return false;
  if (!LayersCollide(sa.layer, sb.layer)) return false;
  if (sa.trigger || sb.trigger) return sa.body || sb.body;
  return (sa.body && !sa.body->isKinematic()) || (sb.body && !sb.body->isKinematic());
}

void PhysicsWorld::RefreshPairs(btCollisionObject* object) { world_->refreshBroadphaseProxy(object); }

// ---------------------------------------------------------------------------------------------
// Settings.

void PhysicsWorld::SetLayersCollide(int layer1, int layer2, bool collide) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
    Log::Error("Layer collision between " + std::to_string(layer1) + " and " + std::to_string(layer2) +
               ": layers are 0 to 31");
    return;
  }
  if (LayersCollide(layer1, layer2) == collide) return;
  const unsigned bit1 = 1u << layer1, bit2 = 1u << layer2;
  layerCollides_[layer1] = collide ? layerCollides_[layer1] | bit2 : layerCollides_[layer1] & ~bit2;
  layerCollides_[layer2] = collide ? layerCollides_[layer2] | bit1 : layerCollides_[layer2] & ~bit1;
  // Pairs are decided when they appear, so every object asks again.
  for (Rigidbody* b : bodies_) RefreshPairs(b->body_.get());
  for (Collider* c : colliders_) {
    if (c->object_) RefreshPairs(c->object_.get());
  }
}

bool PhysicsWorld::LayersCollide(int layer1, int layer2) const {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return true;
  return (layerCollides_[layer1] >> layer2) & 1u;
}

// ---------------------------------------------------------------------------------------------
// The step.

void PhysicsWorld::SyncBeforeStep(float h) {
  std::vector<Collider*>& rebuild = rebuild_;
  rebuild.clear();
  for (Rigidbody* b : bodies_) b->SyncFromTransforms(h, rebuild);
  for (Collider* c : colliders_) {
    if (!c->bound_ || c->body_) continue;
    Vector3 pos, scale;
    Quaternion rot;
    c->WorldPose(pos, rot, scale);
    if (scale != c->scale_) {
      rebuild.push_back(c);
      continue;
    }
    if (pos != c->syncedPosition_ || rot != c->syncedRotation_) {
      c->object_->setWorldTransform(MakeTransform(pos, rot));
      world_->updateSingleAabb(c->object_.get());
      c->syncedPosition_ = pos;
      c->syncedRotation_ = rot;
    }
    if (c->gameObject()->layer != c->syncedLayer_) {
      c->syncedLayer_ = c->gameObject()->layer;
      RefreshPairs(c->object_.get());
    }
  }
  for (Collider* c : rebuild) Rebind(c);
  Flush();
}

void PhysicsWorld::PhysicsStep(float dt) {
  if (!(dt > 0.0f)) return;
  Flush();
  SyncBeforeStep(dt);
  if (!wheels_.empty()) {
    // Each body counts its own wheels in a scratch field, so the step keeps no map of its own.
    wheelOwners_.resize(wheels_.size());
    int unowned = 0;
    for (size_t i = 0; i < wheels_.size(); ++i) {
      wheelOwners_[i] = FindBody(wheels_[i]->transform());
      if (wheelOwners_[i]) wheelOwners_[i]->wheelsThisStep_ = 0;
    }
    for (Rigidbody* owner : wheelOwners_) (owner ? owner->wheelsThisStep_ : unowned)++;
    // Wheels call no game code, so the list cannot change during the loop.
    for (size_t i = 0; i < wheels_.size(); ++i) {
      Rigidbody* owner = wheelOwners_[i];
      wheels_[i]->Step(dt, owner, owner ? owner->wheelsThisStep_ : unowned);
    }
  }
  for (Rigidbody* b : bodies_) b->Integrate(dt, gravity_);
  world_->stepSimulation(dt, 0);
  for (Rigidbody* b : bodies_) b->WriteBack();
  tracker_.Collect(*this, *dispatcher_);
  tracker_.Dispatch();
}

// ---------------------------------------------------------------------------------------------
// Ray casts.

namespace {

// Bullet's ray test works in single precision; far ends beyond this are brought in.
constexpr float kLongestRay = 1.0e6f;

}  // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, RaycastHit* nearest, std::vector<RaycastHit>* all,
                           const Rigidbody* ignoreBody) {
  const float length = glm::length(direction);
  if (!(maxDistance > 0.0f) || !(length > 1e-12f) || !std::isfinite(length)) return false;
  Flush();
  const Vector3 dir = direction / length;
  const float reach = std::min(maxDistance, kLongestRay);
  const btVector3 from = ToBt(origin), to = ToBt(origin + dir * reach);
  const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                           (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers_);

  struct Filter final : RayQuery::Filter {
    const PhysicsWorld& world;
    int layerMask;
    bool hitTriggers;
    const Rigidbody* ignoreBody;
    Filter(const PhysicsWorld& w, int mask, bool triggers, const Rigidbody* ignore)
        : world(w), layerMask(mask), hitTriggers(triggers), ignoreBody(ignore) {}
    Collider* Accept(const btCollisionObject* o, int child) const override {
      Collider* c = world.ResolveCollider(o, child);
      if (!c || (c->boundAsTrigger_ && !hitTriggers) || (ignoreBody && c->body_ == ignoreBody)) return nullptr;
      const int layer = c->gameObject()->layer;
      if (layer < 0 || layer > 31 || !((static_cast<unsigned>(layerMask) >> layer) & 1u)) return nullptr;
      return c;
    }
  };
  const Filter filter(*this, layerMask, hitTriggers, ignoreBody);
  RayQuery query(from, to, filter, all ? &rayHits_ : nullptr);
  broadphase_->rayTest(from, to, query);
  const RayQuery::Found* first = query.Finish();
  if (!first) return false;

  auto make = [&](const RayQuery::Found& f) {
    RaycastHit hit;
    hit.point = origin + dir * (reach * f.fraction);
    hit.normal = f.normal;
    hit.distance = reach * f.fraction;
    hit.collider = f.collider;
    hit.rigidbody = f.collider->body_;
    return hit;
  };
  if (nearest) *nearest = make(*first);
  if (all) {
    all->clear();
    for (const auto& f : rayHits_) all->push_back(make(f));
  }
  return true;
}

}  // namespace engine
