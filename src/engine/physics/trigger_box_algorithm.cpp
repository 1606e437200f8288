#include "engine/physics/trigger_box_algorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine {
namespace {

struct Box {
  btVector3 center;
  btVector3 axis[3];
  btVector3 half;
};

Box Of(const btCollisionObjectWrapper* w) {
  const btTransform& t = w->getWorldTransform();
  Box b;
  b.center = t.getOrigin();
  for (int i = 0; i < 3; ++i) b.axis[i] = t.getBasis().getColumn(i);
  b.half = static_cast<const btBoxShape*>(w->getCollisionShape())->getHalfExtentsWithMargin();
  return b;
}

// Whether the boxes are no more than `reach` apart along every one of the fifteen separating axes
// (face normals of each, and cross products of their edges), with the widest gap found and its
// axis, pointing from b towards a. Worked in a's frame, so each axis costs a few products.
bool Within(const Box& a, const Box& b, btScalar reach, btScalar& widest, btVector3& normal) {
  btScalar r[3][3], ar[3][3], t[3];
  const btVector3 between = a.center - b.center;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = a.axis[i].dot(b.axis[j]);
      ar[i][j] = btFabs(r[i][j]);
    }
    t[i] = between.dot(a.axis[i]);
  }
  widest = -BT_LARGE_FLOAT;
  btVector3 best(0, 1, 0);
  btScalar bestSide = 1;
  // Each candidate: the signed distance between the centres along the axis, the two radii, and
  // the axis length (edge cross products are not unit).
  auto consider = [&](btScalar d, btScalar radii, btScalar length, const btVector3& axis) {
    const btScalar gap = (btFabs(d) - radii) / length;
    if (gap > widest) {
      widest = gap;
      best = axis / length;
      bestSide = d < 0 ? -1 : 1;
    }
    return gap <= reach;
  };
  for (int i = 0; i < 3; ++i) {
    if (!consider(t[i], a.half[i] + b.half[0] * ar[i][0] + b.half[1] * ar[i][1] + b.half[2] * ar[i][2], 1,
                  a.axis[i])) {
      return false;
    }
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar d = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (!consider(d, b.half[j] + a.half[0] * ar[0][j] + a.half[1] * ar[1][j] + a.half[2] * ar[2][j], 1,
                  b.axis[j])) {
      return false;
    }
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const btScalar length = btSqrt(std::max(btScalar(0), 1 - r[i][j] * r[i][j]));
      if (length < btScalar(1e-4)) continue;  // parallel edges: the face axes decide
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar d = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      const btScalar radii = a.half[i1] * ar[i2][j] + a.half[i2] * ar[i1][j] + b.half[j1] * ar[i][j2] +
                             b.half[j2] * ar[i][j1];
      if (!consider(d, radii, length, a.axis[i].cross(b.axis[j]))) return false;
    }
  }
  normal = best * bestSide;
  return true;
}

bool IsTrigger(const btCollisionObjectWrapper* w) { return !w->getCollisionObject()->hasContactResponse(); }

}  // namespace

btCollisionAlgorithm* TriggerBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
  if (!IsTrigger(body0) && !IsTrigger(body1)) return solid.CreateCollisionAlgorithm(ci, body0, body1);
  void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TriggerBoxAlgorithm));
  return new (memory) TriggerBoxAlgorithm(ci, body0, body1);
}

TriggerBoxAlgorithm::TriggerBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                         const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1)
    : btActivatingCollisionAlgorithm(ci, body0, body1),
      manifold_(ci.m_dispatcher1->getNewManifold(body0->getCollisionObject(), body1->getCollisionObject())) {}

TriggerBoxAlgorithm::~TriggerBoxAlgorithm() { m_dispatcher->releaseManifold(manifold_); }

void TriggerBoxAlgorithm::processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                                           const btDispatcherInfo&, btManifoldResult* result) {
  result->setPersistentManifold(manifold_);
  // Touching boxes begin an overlap; one under way lasts to the breaking distance.
  const btScalar reach = manifold_->getNumContacts() > 0 ? manifold_->getContactBreakingThreshold() : 0;
  btScalar gap;
  btVector3 normal;
  const bool within = Within(Of(body0), Of(body1), reach, gap, normal);
  manifold_->clearManifold();
  if (within) result->addContactPoint(normal, body1->getWorldTransform().getOrigin(), gap);
}

}  // namespace engine
