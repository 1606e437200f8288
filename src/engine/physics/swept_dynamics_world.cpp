/*
 * Moves the bodies at the end of a step so that fast ones do not pass through obstacles.
 * integrateTransforms hands bodies without a motion threshold or compound shape to Bullet's own
 * integration and asks Swept for the end pose of the others. Swept casts each convex child along
 * the motion, with SweepCallback dropping hits that would not stop the body, and pulls the pose
 * back from the nearest one. Velocities are left alone.
 */
#include "engine/physics/swept_dynamics_world.h"

#include <algorithm>

namespace engine {
namespace {

// The nearest collider a body's shape meets on its way, among those it collides with.
class SweepCallback : public btCollisionWorld::ClosestConvexResultCallback {
 public:
  SweepCallback(btRigidBody& me, const btVector3& motion, btOverlappingPairCache& pairs, btDispatcher& dispatcher)
      : ClosestConvexResultCallback(btVector3(0, 0, 0), motion),
        me_(me),
        motion_(motion),
        pairs_(pairs),
        dispatcher_(dispatcher) {
    // The base class filters by these two. They come from the broadphase handle, so the body must
    // already be in the world.
    m_collisionFilterGroup = me.getBroadphaseHandle()->m_collisionFilterGroup;
    m_collisionFilterMask = me.getBroadphaseHandle()->m_collisionFilterMask;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* other = static_cast<btCollisionObject*>(proxy->m_clientObject);
    // The cast starts inside the body's own shape, which would otherwise be its first hit.
    if (other == &me_ || !ClosestConvexResultCallback::needsCollision(proxy)) return false;
    // The world's own decision for the pair: layers, bodies of one object, triggers.
    if (!pairs_.needsBroadphaseCollision(proxy, me_.getBroadphaseHandle())) return false;
    return dispatcher_.needsCollision(&me_, other) && dispatcher_.needsResponse(&me_, other);
  }

  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& hit, bool normalInWorldSpace) override {
    // motion_ is in world space, so the normal has to be as well before the two are compared.
    const btVector3 normal = normalInWorldSpace
                                 ? hit.m_hitNormalLocal
                                 : hit.m_hitCollisionObject->getWorldTransform().getBasis() * hit.m_hitNormalLocal;
    // Sliding along a collider, or leaving it, is no impact.
    if (normal.dot(motion_) >= -SweptDynamicsWorld::kGrazing) return 1;
    return ClosestConvexResultCallback::addSingleResult(hit, normalInWorldSpace);
  }

 private:
  btRigidBody& me_;
  btVector3 motion_;
  btOverlappingPairCache& pairs_;
  btDispatcher& dispatcher_;
};

}  // namespace

void SweptDynamicsWorld::integrateTransforms(btScalar timeStep) {
  btAlignedObjectArray<btRigidBody*>& plain = plain_;
  plain.resize(0);  // resize, not clear, which would free the storage
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
    btRigidBody* body = m_nonStaticRigidBodies[i];
    const bool swept = body->getCcdMotionThreshold() > 0 && body->getCollisionShape()->isCompound();
    if (!swept) {
      plain.push_back(body);
      continue;
    }
    body->setHitFraction(1);
    if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
    btTransform predicted;
    body->predictIntegratedTransform(timeStep, predicted);
    body->proceedToTransform(Swept(*body, predicted));
  }
  if (plain.size() > 0) integrateTransformsInternal(&plain[0], plain.size(), timeStep);
}

btTransform SweptDynamicsWorld::Swept(btRigidBody& body, const btTransform& predicted) {
  const btTransform& from = body.getWorldTransform();
  const btVector3 motion = predicted.getOrigin() - from.getOrigin();
  // Measures only the path of the centre of mass; a body that merely turns is not swept.
  if (motion.length2() <= body.getCcdSquareMotionThreshold()) return predicted;

  const auto* compound = static_cast<const btCompoundShape*>(body.getCollisionShape());
  btScalar fraction = 1;
  btVector3 normal(0, 0, 0);
  for (int i = 0; i < compound->getNumChildShapes(); ++i) {
    const btCollisionShape* shape = compound->getChildShape(i);
    if (!shape->isConvex()) continue;
    const btTransform& child = compound->getChildTransform(i);
    SweepCallback hit(body, motion, *getPairCache(), *getDispatcher());
    convexSweepTest(static_cast<const btConvexShape*>(shape), from * child, predicted * child, hit);
    // Each child has its own callback, so the earliest hit of the whole body is picked here.
    if (hit.hasHit() && hit.m_closestHitFraction < fraction) {
      fraction = hit.m_closestHitFraction;
      normal = hit.m_hitNormalWorld;
    }
  }
  if (fraction >= 1) return predicted;

  // The part of the motion that would go on into the collider past the touching point.
  const btScalar beyond = -motion.dot(normal) * (1 - fraction);
  btTransform stopped = predicted;
  // Only the motion into the surface is taken back, and kContactDepth of it is left so the next
  // step finds a contact. Motion (10, -10, 0) onto normal (0, 1, 0) at fraction 0.25 has 7.5
  // beyond: the body is raised by 7.5 less that depth and keeps its 10 along x. The min stops a
  // smaller overshoot from pushing it the wrong way.
  stopped.setOrigin(predicted.getOrigin() + normal * (beyond - std::min(kContactDepth, beyond)));
  return stopped;
}

}  // namespace engine
