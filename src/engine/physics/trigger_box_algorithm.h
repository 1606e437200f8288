#pragma once
// Box against box when one of the two is a trigger. An overlap needs no contact points, only
// whether the boxes meet, so a separating-axis test stands in for Bullet's box-box clipping. Like
// a contact, an overlap begins when the boxes touch and lasts until they are more than the
// contact-breaking distance (0.02) apart. The pair's manifold holds one point while it lasts, which
// is how the contact tracker sees it.

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btBoxBoxCollisionAlgorithm.h>

namespace engine {

class TriggerBoxAlgorithm : public btActivatingCollisionAlgorithm {
 public:
  // Registered for box pairs: trigger pairs get this algorithm, others Bullet's box-box one.
  struct CreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
    btBoxBoxCollisionAlgorithm::CreateFunc solid;
  };

  TriggerBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                      const btCollisionObjectWrapper* body1);
  ~TriggerBoxAlgorithm() override;

  void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                        const btDispatcherInfo& info, btManifoldResult* result) override;
  btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                 btManifoldResult*) override {
    return 1;
  }
  void getAllContactManifolds(btManifoldArray& manifolds) override { manifolds.push_back(manifold_); }

 private:
  btPersistentManifold* manifold_;
};

}  // namespace engine
