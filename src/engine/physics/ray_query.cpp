#include "engine/physics/ray_query.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

namespace engine {

using bullet::FromBt;

namespace {

// Where the segment from + t * delta (0 <= t < 1) enters the box of half extents `half` placed at
// `pose`, and the normal of the face it enters through. A segment that starts inside the box
// misses it, as Bullet's casts do.
bool EnterBox(const btTransform& pose, const btVector3& half, const btVector3& from, const btVector3& delta,
              btScalar& fraction, btVector3& normal) {
  const btMatrix3x3& basis = pose.getBasis();
  // Row vector times basis: the segment in the box's own axes.
  const btVector3 o = (from - pose.getOrigin()) * basis;
  const btVector3 d = delta * basis;
  btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) {
      if (btFabs(o[i]) > half[i]) return false;
      continue;
    }
    const btScalar t0 = (-half[i] - o[i]) / d[i], t1 = (half[i] - o[i]) / d[i];
    const btScalar in = std::min(t0, t1);
    if (in > enter) {
      enter = in;
      axis = i;
    }
    exit = std::min(exit, std::max(t0, t1));
  }
  if (axis < 0 || enter < 0 || enter > exit || enter >= 1) return false;
  fraction = enter;
  btVector3 n(0, 0, 0);
  n[axis] = d[axis] > 0 ? -1 : 1;
  normal = basis * n;
  return true;
}

btTransform At(const btVector3& p) {
  btTransform t;
  t.setIdentity();
  t.setOrigin(p);
  return t;
}

}  // namespace

RayQuery::ShapeCast::ShapeCast(RayQuery* q) : query(q) { m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest; }

btScalar RayQuery::ShapeCast::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
  // A compound body names the child it hit by index; other objects are one collider.
  const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
  if (Collider* c = query->filter_.Accept(r.m_collisionObject, child)) {
    query->Record(c, r.m_hitFraction,
                  normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal);
  }
  m_closestHitFraction = query->closest_;
  return m_closestHitFraction;
}

RayQuery::RayQuery(const btVector3& from, const btVector3& to, const Filter& filter, std::vector<Found>* all)
    : from_(from), delta_(to - from), fromPose_(At(from)), toPose_(At(to)), filter_(filter), all_(all), cast_(this) {
  if (all_) all_->clear();
  // What the broad phase needs to walk its tree along the ray.
  const btVector3 dir = delta_.normalized();
  for (int i = 0; i < 3; ++i) {
    m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
    m_signs[i] = m_rayDirectionInverse[i] < 0;
  }
  m_lambda_max = dir.dot(delta_);
}

bool RayQuery::process(const btBroadphaseProxy* proxy) {
  if (closest_ == 0) return false;
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const btCollisionShape* shape = object->getCollisionShape();
  switch (shape->getShapeType()) {
    case EMPTY_SHAPE_PROXYTYPE:
      return true;
    case BOX_SHAPE_PROXYTYPE:
      TestBox(object, -1, *static_cast<const btBoxShape*>(shape), object->getWorldTransform());
      return true;
    case COMPOUND_SHAPE_PROXYTYPE: {
      const auto* compound = static_cast<const btCompoundShape*>(shape);
      const int children = compound->getNumChildShapes();
      bool boxes = true;
      for (int i = 0; i < children && boxes; ++i) boxes = compound->getChildShape(i)->getShapeType() == BOX_SHAPE_PROXYTYPE;
      if (!boxes) break;
      for (int i = 0; i < children; ++i) {
        TestBox(object, i, *static_cast<const btBoxShape*>(compound->getChildShape(i)),
                object->getWorldTransform() * compound->getChildTransform(i));
      }
      return true;
    }
    default:
      break;
  }
  cast_.m_closestHitFraction = closest_;
  btCollisionWorld::rayTestSingle(fromPose_, toPose_, const_cast<btCollisionObject*>(object), shape,
                                  object->getWorldTransform(), cast_);
  return true;
}

void RayQuery::TestBox(const btCollisionObject* object, int child, const btBoxShape& box, const btTransform& pose) {
  Collider* c = filter_.Accept(object, child);
  btScalar fraction;
  btVector3 normal;
  if (c && EnterBox(pose, box.getHalfExtentsWithMargin(), from_, delta_, fraction, normal)) Record(c, fraction, normal);
}

void RayQuery::Record(Collider* c, btScalar fraction, const btVector3& normal) {
  if (!(fraction < closest_)) return;
  const Found found{c, fraction, FromBt(normal.normalized())};
  if (all_) {
    all_->push_back(found);
  } else {
    closest_ = fraction;
  }
  if (!hit_ || fraction < nearest_.fraction) nearest_ = found;
  hit_ = true;
}

const RayQuery::Found* RayQuery::Finish() {
  if (all_) {
    // Insertion sort: stable (equal fractions keep the order the broad phase met them) and, unlike
    // std::stable_sort, without a scratch buffer; a ray rarely crosses more than a few colliders.
    std::vector<Found>& hits = *all_;
    for (size_t i = 1; i < hits.size(); ++i) {
      const Found f = hits[i];
      size_t j = i;
      for (; j > 0 && f.fraction < hits[j - 1].fraction; --j) hits[j] = hits[j - 1];
      hits[j] = f;
    }
    return hits.empty() ? nullptr : &hits.front();
  }
  return hit_ ? &nearest_ : nullptr;
}

}  // namespace engine
