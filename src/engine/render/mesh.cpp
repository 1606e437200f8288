/*
 * Makes a mesh's lists agree with its vertex count, and only then derives the bounds and raises
 * the version. Part lookups read the ranges this leaves behind.
 */
#include "engine/render/mesh.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

void Mesh::MarkChanged() {
  const size_t n = positions.size();
  if (!normals.empty() && normals.size() != n) normals.resize(n, Vec3::up);
  if (!colors.empty() && colors.size() != n) colors.resize(n, Color(1.0f));
  if (!uvs.empty() && uvs.size() != n) uvs.resize(n, Vector2(0.0f));
  // Drops a trailing partial triangle: 8 indices become 6.
  indices.resize(indices.size() / 3 * 3);
  const bool outOfRange = std::any_of(indices.begin(), indices.end(), [n](uint32_t i) { return i >= n; });
  if (outOfRange) {
    Log::Error("A mesh had indices past its " + std::to_string(n) + " vertices; its triangles were dropped");
    indices.clear();
    subMeshes.clear();
  }
  for (SubMesh& s : subMeshes) {
    // The start is clamped first so the subtraction below cannot wrap: with 12 indices, a part at
    // 9 asking for 6 keeps 3.
    s.firstIndex = std::min<uint32_t>(s.firstIndex, static_cast<uint32_t>(indices.size()));
    s.indexCount = std::min<uint32_t>(s.indexCount, static_cast<uint32_t>(indices.size()) - s.firstIndex);
  }

  if (positions.empty()) {
    bounds_ = {};
  } else {
    Vector3 lo = positions.front(), hi = positions.front();
    for (const Vector3& p : positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
  }
  ++version_;
}

SubMesh Mesh::subMesh(int index) const {
  if (subMeshes.empty()) return {0, static_cast<uint32_t>(indices.size())};
  // An index outside the list gives an empty range.
  if (index < 0 || index >= static_cast<int>(subMeshes.size())) return {};
  return subMeshes[static_cast<size_t>(index)];
}

}  // namespace engine
