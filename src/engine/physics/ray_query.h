#pragma once
// One ray test through the broad phase, for PhysicsWorld::Raycast. Colliders the caller does not
// want are skipped before any shape is tested. Boxes, the commonest collider, get an exact slab
// test: Bullet's GJK cast loses its way on long boxes (a short wheel ray onto a ground box a few
// thousand units long misses, or comes back with a tilted normal). Other shapes keep the GJK
// cast, which lands on the surface where Bullet's default cast is off by millimetres on long rays.

#include <functional>
#include <vector>

#include "engine/physics/bullet_math.h"

namespace engine {

class Collider;

class RayQuery : public btBroadphaseRayCallback {
 public:
  // The collider a Bullet object (and, for a body, its compound child) stands for, or null to skip it.
  using Accept = std::function<Collider*(const btCollisionObject*, int child)>;
  struct Found {
    Collider* collider;
    float fraction;  // along the ray, 0 at its origin and 1 at its far end
    Vector3 normal;
  };

  RayQuery(const btVector3& from, const btVector3& to, Accept accept, bool collectAll);

  bool process(const btBroadphaseProxy* proxy) override;
  // The nearest hit, or every hit when collecting all; nearest first.
  std::vector<Found> TakeHits();

 private:
  // Bullet's cast for shapes other than boxes; its hits come back through Record.
  struct ShapeCast : btCollisionWorld::RayResultCallback {
    explicit ShapeCast(RayQuery* q);
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override;
    RayQuery* query;
  };

  void TestBox(const btCollisionObject* object, int child, const btBoxShape& box, const btTransform& pose);
  void Record(Collider* c, btScalar fraction, const btVector3& normal);

  btVector3 from_, delta_;
  btTransform fromPose_, toPose_;
  Accept accept_;
  bool all_;
  btScalar closest_ = 1;  // hits must come nearer than this
  ShapeCast cast_;
  std::vector<Found> hits_;
};

}  // namespace engine
