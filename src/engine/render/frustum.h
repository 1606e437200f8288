#pragma once
// The six planes of a view volume, for culling by bounds.

#include <array>

#include "engine/core/math.h"
#include "engine/core/bounds.h"

namespace engine {

class Frustum {
 public:
  // From a GL clip matrix (projection * view): -w <= x, y, z <= w inside.
  explicit Frustum(const Matrix4x4& clip) {
    const glm::mat4 t = glm::transpose(clip);  // rows of clip as columns
    planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  }

  // False only when the box is wholly outside one plane (a few boxes near corners pass).
  bool Intersects(const Bounds& b) const {
    const Vector3 lo = b.min(), hi = b.max();
    for (const Vector4& p : planes_) {
      const Vector3 far(p.x >= 0.0f ? hi.x : lo.x, p.y >= 0.0f ? hi.y : lo.y, p.z >= 0.0f ? hi.z : lo.z);
      if (glm::dot(Vector3(p), far) + p.w < 0.0f) return false;
    }
    return true;
  }

  bool Intersects(const Vector3& centre, float radius) const {
    for (const Vector4& p : planes_) {
      if (glm::dot(Vector3(p), centre) + p.w < -radius * glm::length(Vector3(p))) return false;
    }
    return true;
  }

 private:
  std::array<Vector4, 6> planes_;
};

}  // namespace engine
