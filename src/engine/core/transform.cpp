/*
 * Places objects in a tree: each transform stores only its position, rotation and scale relative
 * to its parent, and world values are worked out by walking up the parents on every call. World
 * setters convert back into the parent's space before storing. The parent pointer and the parent's
 * child list mirror each other, so SetParent and DetachFromParent change both together.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

Matrix4x4 Transform::localToWorldMatrix() const {
  // Read from the right: a point is scaled, then rotated, then moved. Another order would let the
  // scale stretch the offset or skew the rotation.
  Matrix4x4 local = glm::translate(Matrix4x4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4x4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
  // Only the parent's matrix is needed, since this object's own rotation and scale do not move its
  // origin.
  return parent_ ? Vector3(parent_->localToWorldMatrix() * Vector4(localPosition_, 1.0f)) : localPosition_;
}

void Transform::SetPosition(const Vector3& p) {
  // Goes through the inverse of the parent's matrix, which exists only while no scale up the chain
  // is zero.
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
}

Quaternion Transform::rotation() const {
  return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

void Transform::SetRotation(const Quaternion& q) {
  // Cancels the parent's world rotation first, so that parent times local gives q again.
  // Normalizing keeps rounding errors from building up over repeated turns.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

// Multiplies axis by axis and ignores rotations, so it is exact only when rotated parents do not
// scale unevenly.
Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::Translate(const Vector3& delta, Space space) {
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
  const Quaternion r = Euler(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the object's own axes; on the left, as in the other
    // branch, about the world's.
    SetLocalRotation(localRotation_ * r);
  } else {
    SetRotation(r * rotation());
  }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
  const Quaternion r = AngleAxis(degrees, axis);
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * r);
  } else {
    SetRotation(r * rotation());
  }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion r = AngleAxis(degrees, axis);
  // Swings the offset from the pivot, then turns the object by the same amount. With the pivot at
  // the origin, 90 degrees about y takes (0,0,1) to (1,0,0).
  SetPosition(point + r * (position() - point));
  SetRotation(r * rotation());
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& worldUp) {
  const Vector3 d = worldTarget - position();
  // A target at almost the same position gives no direction to face, so the rotation is kept.
  if (glm::length(d) > 1e-6f) SetRotation(LookRotation(d, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}

// The w of 0 leaves out translation, so the vector is rotated and scaled but not moved.
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0.0f)); }

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  // Refuses a parent that is this object or lies below it, which would close a loop and make the
  // upward walks endless. Setting the same parent again keeps the sibling order.
  if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
  // The world pose and active state must be read before the parent changes, because both depend on
  // the old chain.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  const bool wasActive = owner_->activeInHierarchy();
  DetachFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    // Divides out the new parent's scale: a world scale of 2 under a parent scale of 4 is stored
    // as 0.5. An axis where the parent's scale is 0 gets 0 instead of a division by zero.
    const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vec3::one;
    localScale_ = Vector3(parentScale.x != 0 ? worldScale.x / parentScale.x : 0.0f,
                          parentScale.y != 0 ? worldScale.y / parentScale.y : 0.0f,
                          parentScale.z != 0 ? worldScale.z / parentScale.z : 0.0f);
  }
  owner_->OnParentChanged(wasActive);
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[static_cast<size_t>(index)] : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* t = this;
  while (!path.empty()) {
    // Each pass goes one level down: "Body/Wheel" first matches a direct child "Body", then looks
    // for "Wheel" among its children. The first match in sibling order wins, without trying later
    // siblings of the same name.
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* c : t->children_) {
      if (c->owner_->name == part) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    t = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // An empty path never leaves this transform and counts as not found.
  return t == this ? nullptr : const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  // The walk starts at this transform, so it counts as a child of itself; SetParent relies on the
  // rest of the chain to detect loops.
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  auto& s = parent_->children_;
  // Removing and appending keeps the other siblings in their order, but their indices after this
  // one drop by one.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  s.push_back(this);
}

}  // namespace engine
