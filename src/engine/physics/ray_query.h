#pragma once
// One ray test through the broad phase, for PhysicsWorld::Raycast. Colliders the caller does not
// want are skipped before any shape is tested. Boxes, the commonest collider, get an exact slab
// test: Bullet's GJK cast loses its way on long boxes (a short wheel ray onto a ground box a few
// thousand units long misses, or comes back with a tilted normal). Other shapes keep the GJK
// cast, which lands on the surface where Bullet's default cast is off by millimetres on long rays.

#include <vector>

#include "engine/physics/bullet_math.h"

namespace engine {

class Collider;

struct RayFound {
  Collider* collider;
  float fraction;  // along the ray, 0 at its origin and 1 at its far end
  Vector3 normal;
};

class RayQuery : public btBroadphaseRayCallback {
 public:
  // Decides which colliders the ray may hit; called for every candidate, so it must not allocate.
  class Filter {
   public:
    // The collider a Bullet object (and, for a body, its compound child) stands for, or null to skip it.
    virtual Collider* Accept(const btCollisionObject* object, int child) const = 0;

   protected:
    ~Filter() = default;
  };
  using Found = RayFound;

  // With `all`, every hit is gathered there (cleared first; its capacity is kept from ray to ray);
  // without, only the nearest is kept.
  RayQuery(const btVector3& from, const btVector3& to, const Filter& filter, std::vector<Found>* all);

  bool process(const btBroadphaseProxy* proxy) override;
  // The nearest hit, or null; when gathering all, also sorts them nearest first.
  const Found* Finish();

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
  const Filter& filter_;
  std::vector<Found>* all_;
  btScalar closest_ = 1;  // hits must come nearer than this
  ShapeCast cast_;
  Found nearest_{};
  bool hit_ = false;
};

}  // namespace engine
