#pragma once
// Triangle geometry on the CPU. The renderer uploads it to vertex and index buffers the first time
// it is drawn and again after MarkChanged; meshes are shared between renderers via shared_ptr.
//
// Winding: the cross product (b - a) x (c - a) of a triangle points along its outward normal.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/render/color.h"

namespace engine {

// A range of the index list drawn with one material of a MeshRenderer.
struct SubMesh {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class Mesh {
 public:
  // Optional per-vertex attributes are either empty or as long as positions.
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Color> colors;
  std::vector<Vector2> uvs;
  std::vector<uint32_t> indices;
  // Empty: the whole index list is one part.
  std::vector<SubMesh> subMeshes;

  // Call after editing the lists: recomputes the bounds and has the renderer upload again.
  // Indices past the vertex list are dropped (with an error line) so they never reach the GPU.
  void MarkChanged();

  // Axis-aligned box around the positions, in the mesh's own space.
  const Bounds& bounds() const { return bounds_; }
  uint64_t version() const { return version_; }
  int subMeshCount() const { return subMeshes.empty() ? 1 : static_cast<int>(subMeshes.size()); }
  SubMesh subMesh(int index) const;
  int triangleCount() const { return static_cast<int>(indices.size() / 3); }

 private:
  Bounds bounds_;
  uint64_t version_ = 0;
};

}  // namespace engine
