/*
 * Keeps GPU copies of meshes and readies them for instanced drawing. Bind looks an entry up by the
 * mesh's address, has Upload fill it when it is new or its version is out of date, then aims the
 * instance attributes at the caller's first instance. Entries hold only weak pointers, so the
 * cache does not keep a mesh alive, and Sweep frees the GL objects of those that have expired.
 */
#include "engine/render/gl/gl_mesh_cache.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/render_frame.h"

namespace engine {
namespace {

struct GlVertex {
  float position[3];
  float normal[3];
  uint8_t color[4];
  float uv[2];
};

// Clamps first, as converting an out-of-range float to a byte is undefined, then rounds: 0.5 gives
// 127.5 + 0.5 = 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

void PointInstanceAttributes(uint32_t firstInstance, bool withMaterialInputs) {
  const size_t base = static_cast<size_t>(firstInstance) * sizeof(InstanceData);
  for (GLuint column = 0; column < 4; ++column) {
    glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          Offset(base + column * sizeof(Vector4)));
  }
  if (withMaterialInputs) {
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData), Offset(base + offsetof(InstanceData, tint)));
    // The integer variant hands the shader whole numbers; the plain call would convert these bytes
    // to floats.
    glVertexAttribIPointer(9, 4, GL_UNSIGNED_BYTE, sizeof(InstanceData), Offset(base + offsetof(InstanceData, lights)));
  }
}

GlMeshCache::~GlMeshCache() {
  for (auto& [key, entry] : entries_) Free(entry);
}

void GlMeshCache::Free(Entry& entry) {
  glDeleteVertexArrays(1, &entry.vao);
  glDeleteBuffers(1, &entry.vertices);
  glDeleteBuffers(1, &entry.indices);
  // Back to a zero vertex array, which makes Bind upload afresh.
  entry = {};
}

void GlMeshCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      Free(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

uint32_t GlMeshCache::Bind(const std::shared_ptr<Mesh>& mesh, uint32_t firstInstance) {
  // Creates an empty entry for an unknown mesh; its zero vertex array triggers the upload below.
  Entry& entry = entries_[mesh.get()];
  // A new mesh at the address of a freed one must not inherit its buffers.
  if (entry.vao && entry.mesh.lock() != mesh) Free(entry);
  if (!entry.vao || entry.version != mesh->version()) {
    entry.mesh = mesh;
    Upload(*mesh, entry);
  }
  glBindVertexArray(entry.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  PointInstanceAttributes(firstInstance, true);
  return entry.indexCount;
}

void GlMeshCache::Upload(const Mesh& mesh, Entry& entry) {
  if (!entry.vao) {
    glGenVertexArrays(1, &entry.vao);
    glGenBuffers(1, &entry.vertices);
    glGenBuffers(1, &entry.indices);
    glBindVertexArray(entry.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GlVertex), Offset(offsetof(GlVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GlVertex), Offset(offsetof(GlVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GlVertex), Offset(offsetof(GlVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(GlVertex), Offset(offsetof(GlVertex, uv)));
    // A divisor of 1 advances these once per instance instead of per vertex. Their pointers are
    // set on each Bind.
    for (GLuint a = 4; a <= 9; ++a) {
      glEnableVertexAttribArray(a);
      glVertexAttribDivisor(a, 1);
    }
    // The vertex array remembers this binding, so binding the array again is enough for later
    // index uploads to reach the right buffer.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indices);
  }
  std::vector<GlVertex> vertices(mesh.positions.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    GlVertex& v = vertices[i];
    const Vector3& p = mesh.positions[i];
    // Normals, colours and uvs may be shorter than the positions; vertices past their end get
    // these defaults.
    const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3::up;
    const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color(1.0f);
    const Vector2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2(0.0f);
    v = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}, {uv.x, uv.y}};
  }
  glBindVertexArray(entry.vao);
  glBindBuffer(GL_ARRAY_BUFFER, entry.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GlVertex)), vertices.data(),
               GL_STATIC_DRAW);
  const size_t count = mesh.positions.size();
  // With 4 vertices, index 3 passes and 4 fails. One bad index empties the whole GPU copy.
  const bool valid = std::all_of(mesh.indices.begin(), mesh.indices.end(), [count](uint32_t i) { return i < count; });
  if (!valid) Log::Error("A mesh with indices past its vertices was not drawn; call MarkChanged after editing it");
  entry.indexCount = valid ? static_cast<uint32_t>(mesh.indices.size()) : 0;
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(entry.indexCount * sizeof(uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  // Stored for a rejected mesh too, so the error is logged once per version and not on every draw.
  entry.version = mesh.version();
}

}  // namespace engine
