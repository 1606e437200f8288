#pragma once
// Bullet's world with continuous collision detection for compound bodies. Bullet sweeps only
// convex bodies, and every body here is a compound of its colliders, so a body that moves further
// in one step than an obstacle is thick would pass through it. A body with a CCD motion threshold
// (Rigidbody::SetCollisionDetectionMode) has each of its convex solid shapes swept along the
// step's motion whenever that motion is longer than the threshold; against the nearest collider
// the sweep meets (one the body would collide with), the motion into that collider stops a hair's
// breadth past where they touch and the motion along it goes on. The velocity is kept, so the next
// step finds the contact with the speed of the impact, and the solver deals with it as usual.

#include <btBulletDynamicsCommon.h>

namespace engine {

class SweptDynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  // How far past the touching point a stopped motion goes, so the next step's contact test sees
  // the shapes overlap rather than just apart.
  static constexpr btScalar kContactDepth = 0.01f;
  // Hits the motion barely heads into (or leaves) are left to the contact solver.
  static constexpr btScalar kGrazing = 0.01f;

  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void integrateTransforms(btScalar timeStep) override;

 private:
  // Where the body's step ends: `predicted`, or short of the nearest collider its sweep meets.
  btTransform Swept(btRigidBody& body, const btTransform& predicted);

  btAlignedObjectArray<btRigidBody*> plain_;  // kept from step to step so that a step allocates nothing
};

}  // namespace engine
