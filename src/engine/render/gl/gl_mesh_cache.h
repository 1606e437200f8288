#pragma once
// GPU copies of meshes: one vertex array, vertex buffer and index buffer per mesh, uploaded the
// first time the mesh is drawn and again when its version changes; freed once the mesh is gone.

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "engine/render/mesh.h"

namespace engine {

class GlMeshCache {
 public:
  // Instance attributes (locations 4-9) are read from `instanceBuffer`.
  explicit GlMeshCache(GLuint instanceBuffer) : instanceBuffer_(instanceBuffer) {}
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  // Binds the mesh's vertex array with its instance attributes starting at `firstInstance`.
  // Returns how many indices its GPU copy has: 0 for a mesh whose indices point past its
  // vertices (edited without Mesh::MarkChanged), which must never reach the GPU.
  uint32_t Bind(const std::shared_ptr<Mesh>& mesh, uint32_t firstInstance);
  // Frees what belongs to meshes that no longer exist.
  void Sweep();

 private:
  struct Entry {
    std::weak_ptr<Mesh> mesh;
    uint64_t version = 0;
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    uint32_t indexCount = 0;
  };
  void Upload(const Mesh& mesh, Entry& entry);
  static void Free(Entry& entry);

  GLuint instanceBuffer_;
  std::unordered_map<const Mesh*, Entry> entries_;
};

// Points the per-instance attributes at `firstInstance` of the bound instance buffer: the model
// matrix (4-7), and with `withMaterialInputs` the tint (8) and the lights (9).
void PointInstanceAttributes(uint32_t firstInstance, bool withMaterialInputs);

}  // namespace engine
