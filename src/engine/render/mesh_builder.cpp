/*
 * Turns primitives into one growing vertex and index list. Each Add method makes its shape around
 * the local origin, directly or through another one, and ends in Emit, which applies the placement
 * and appends the result. NextSubMesh notes where in the index list a new part begins, so the
 * order of calls decides which part a primitive lands in. Build copies the lists, turns the noted
 * starts into ranges and leaves the builder usable for more.
 */
#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr float kTau = 2.0f * Mathf::PI;

// The lower bound keeps a shape from collapsing; the upper one limits a sphere to 257 * 257
// vertices.
int ClampSides(int sides, int least) { return std::clamp(sides, least, 256); }

}  // namespace

Matrix4x4 Place(const Vector3& position, const Vector3& eulerDegrees, const Vector3& scale) {
  // The matrices apply right to left, so the scale acts along the primitive's own axes before it
  // is turned.
  return glm::translate(Matrix4x4(1.0f), position) * glm::mat4_cast(Euler(eulerDegrees)) *
         glm::scale(Matrix4x4(1.0f), scale);
}

void MeshBuilder::Emit(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& triangles,
                       const Matrix4x4& place, const Color& color) {
  // Triangles count from the primitive's own first vertex, so the offset has to be taken before
  // any vertex is appended.
  const auto base = static_cast<uint32_t>(mesh_.positions.size());
  const glm::mat3 linear(place);
  // The inverse transpose keeps normals perpendicular under uneven scale: with x doubled, (1, 1,
  // 0) becomes (0.5, 1, 0) before it is normalised.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
  for (const Vertex& v : vertices) {
    mesh_.positions.push_back(Vector3(place * Vector4(v.position, 1.0f)));
    const Vector3 n = normalMatrix * v.normal;
    const float len = glm::length(n);
    mesh_.normals.push_back(len > 1e-12f ? n / len : Vec3::up);
    mesh_.colors.push_back(color);
    mesh_.uvs.push_back(v.uv);
  }
  // A mirroring placement turns the winding inside out; swap two corners to keep fronts outside.
  const bool mirrored = glm::determinant(linear) < 0.0f;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    mesh_.indices.push_back(base + triangles[t]);
    mesh_.indices.push_back(base + triangles[mirrored ? t + 2 : t + 1]);
    mesh_.indices.push_back(base + triangles[mirrored ? t + 1 : t + 2]);
  }
}

MeshBuilder& MeshBuilder::AddBox(const Vector3& size, const Matrix4x4& place, const Color& color) {
  const Vector3 half = size * 0.5f;
  std::vector<Vertex> v;
  std::vector<uint32_t> t;
  const Vector3 normals[] = {Vec3::right, Vec3::left, Vec3::up, Vec3::down, Vec3::forward, Vec3::back};
  for (const Vector3& n : normals) {
    // u x w = n, with w pointing up on the side faces so their uvs stand upright.
    const Vector3 w = n.y != 0.0f ? Vec3::forward : Vec3::up;
    const Vector3 u = glm::cross(w, n);
    const auto first = static_cast<uint32_t>(v.size());
    const Vector2 corners[] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // Along each axis the bracket is -1 or 1, so multiplying by the half size gives a corner.
    // Every face has four vertices of its own, 24 in all, because neighbouring faces need
    // different normals.
    for (const Vector2& c : corners) v.push_back({(n + u * c.x + w * c.y) * half, n, (c + 1.0f) * 0.5f});
    t.insert(t.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  Emit(v, t, place, color);
  return *this;
}

MeshBuilder& MeshBuilder::AddCylinder(float radius, float height, int sides, const Matrix4x4& place,
                                      const Color& color) {
  sides = ClampSides(sides, 3);
  const float h = height * 0.5f;
  std::vector<Vertex> v;
  std::vector<uint32_t> t;
  // The loop runs one step past the last side: the seam has two columns at the same place, one
  // with u = 0 and one with u = 1. Eight sides make nine columns, 18 vertices.
  for (int i = 0; i <= sides; ++i) {
    const float a = kTau * static_cast<float>(i) / static_cast<float>(sides);
    const Vector3 n(std::cos(a), 0.0f, std::sin(a));
    const float u = static_cast<float>(i) / static_cast<float>(sides);
    v.push_back({n * radius + Vector3(0, -h, 0), n, {u, 0.0f}});
    v.push_back({n * radius + Vector3(0, h, 0), n, {u, 1.0f}});
  }
  for (uint32_t i = 0; i < static_cast<uint32_t>(sides); ++i) {
    const uint32_t b0 = 2 * i, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
    t.insert(t.end(), {b0, t0, t1, b0, t1, b1});
  }
  // The caps repeat the rim positions because their normals point along the axis, not outwards as
  // on the side.
  for (const float y : {h, -h}) {
    const Vector3 n(0.0f, y > 0.0f ? 1.0f : -1.0f, 0.0f);
    const auto centre = static_cast<uint32_t>(v.size());
    v.push_back({Vector3(0, y, 0), n, {0.5f, 0.5f}});
    for (int i = 0; i < sides; ++i) {
      const float a = kTau * static_cast<float>(i) / static_cast<float>(sides);
      v.push_back({Vector3(std::cos(a) * radius, y, std::sin(a) * radius),
                   n,
                   {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(sides); ++i) {
      // A cap's rim has no doubled seam vertex, so the last side wraps to the first: with 8 sides,
      // i = 7 joins rim vertices 7 and 0.
      const uint32_t p0 = centre + 1 + i, p1 = centre + 1 + (i + 1) % static_cast<uint32_t>(sides);
      // Rising angles run from +x towards +z, which winds downwards seen as a front, so the top
      // cap takes its rim corners in reverse.
      if (y > 0.0f) {
        t.insert(t.end(), {centre, p1, p0});
      } else {
        t.insert(t.end(), {centre, p0, p1});
      }
    }
  }
  Emit(v, t, place, color);
  return *this;
}

MeshBuilder& MeshBuilder::AddSphere(float radius, int rings, int sides, const Matrix4x4& place, const Color& color) {
  rings = ClampSides(rings, 2);
  sides = ClampSides(sides, 3);
  std::vector<Vertex> v;
  std::vector<uint32_t> t;
  for (int j = 0; j <= rings; ++j) {
    const float theta = Mathf::PI * static_cast<float>(j) / static_cast<float>(rings);
    for (int i = 0; i <= sides; ++i) {
      const float phi = kTau * static_cast<float>(i) / static_cast<float>(sides);
      // Theta starts at the bottom pole (y = -1) and ends at the top. The unit direction serves as
      // the normal and, times the radius, as the position.
      const Vector3 n(std::sin(theta) * std::cos(phi), -std::cos(theta), std::sin(theta) * std::sin(phi));
      v.push_back(
          {n * radius,
           n,
           {static_cast<float>(i) / static_cast<float>(sides), static_cast<float>(j) / static_cast<float>(rings)}});
    }
  }
  const auto row = static_cast<uint32_t>(sides + 1);
  for (uint32_t j = 0; j < static_cast<uint32_t>(rings); ++j) {
    for (uint32_t i = 0; i < static_cast<uint32_t>(sides); ++i) {
      // The quad's corners: a and d on the lower ring, b and c above them. With 3 sides a row
      // holds 4 vertices, so j = 1, i = 2 gives 6, 10, 11, 7.
      const uint32_t a = j * row + i, b = a + row, c = b + 1, d = a + 1;
      // The bands at the poles are fans: one of each quad's triangles has no area there.
      if (j + 1 < static_cast<uint32_t>(rings)) t.insert(t.end(), {a, b, c});
      if (j > 0) t.insert(t.end(), {a, c, d});
    }
  }
  Emit(v, t, place, color);
  return *this;
}

MeshBuilder& MeshBuilder::AddPlane(const Vector2& size, const Matrix4x4& place, const Color& color) {
  const float x = size.x * 0.5f, z = size.y * 0.5f;
  // This corner order makes the front face +y: for size (2, 4) the cross product is (0, 8, 0).
  Quad(Vector3(x, 0, -z), Vector3(-x, 0, -z), Vector3(-x, 0, z), Vector3(x, 0, z), place, color);
  return *this;
}

MeshBuilder& MeshBuilder::AddWheel(float radius, float width, const Matrix4x4& place, const Color& tyre,
                                   const Color& rim, int sides) {
  // A quarter turn about z lays the cylinder's y axis along x before the caller's placement
  // applies.
  const Matrix4x4 axleAlongX = place * glm::mat4_cast(Euler(0.0f, 0.0f, 90.0f));
  AddCylinder(radius, width, sides, axleAlongX, tyre);
  // The rim is slightly wider than the tyre, so its caps stand clear of the tyre's: at width 0.25
  // by 0.0075 on each side.
  return AddCylinder(radius * 0.6f, width * 1.06f, sides, axleAlongX, rim);
}

MeshBuilder& MeshBuilder::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d,
                                  const Color& color) {
  Quad(a, b, c, d, Matrix4x4(1.0f), color);
  return *this;
}

void MeshBuilder::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Matrix4x4& place,
                       const Color& color) {
  const Vector3 cross = glm::cross(b - a, c - a);
  const float len = glm::length(cross);
  // The normal comes from a, b and c alone; if those three span no area it falls back to up
  // instead of dividing by zero.
  const Vector3 n = len > 1e-12f ? cross / len : Vec3::up;
  Emit({{a, n, {0, 0}}, {b, n, {1, 0}}, {c, n, {1, 1}}, {d, n, {0, 1}}}, {0, 1, 2, 0, 2, 3}, place, color);
}

MeshBuilder& MeshBuilder::Append(const Mesh& mesh, const Matrix4x4& place, std::optional<Color> color) {
  std::vector<Vertex> v(mesh.positions.size());
  for (size_t i = 0; i < v.size(); ++i) {
    v[i].position = mesh.positions[i];
    // Missing normals and uvs get defaults, since Emit writes every attribute for every vertex.
    v[i].normal = i < mesh.normals.size() ? mesh.normals[i] : Vec3::up;
    v[i].uv = i < mesh.uvs.size() ? mesh.uvs[i] : Vector2(0.0f);
  }
  const auto firstColor = static_cast<uint32_t>(mesh_.colors.size());
  Emit(v, mesh.indices, place, color.value_or(Color(1.0f)));
  // Emit has painted the new vertices white; the source's own colours replace that only when there
  // is one for each vertex. The source's division into parts is not carried over.
  if (!color && mesh.colors.size() == mesh.positions.size()) {
    std::copy(mesh.colors.begin(), mesh.colors.end(), mesh_.colors.begin() + firstColor);
  }
  return *this;
}

MeshBuilder& MeshBuilder::NextSubMesh() {
  const auto start = static_cast<uint32_t>(mesh_.indices.size());
  // A repeated call, or one before the first primitive, adds no empty part. A call after the last
  // primitive does leave an empty part at the end.
  if (subMeshStarts_.back() != start) subMeshStarts_.push_back(start);
  return *this;
}

std::shared_ptr<Mesh> MeshBuilder::Build() const {
  auto mesh = std::make_shared<Mesh>(mesh_);
  // With a single start the part list stays empty, which already means the whole mesh. Starts 0
  // and 36 with 60 indices give the ranges (0, 36) and (36, 24).
  if (subMeshStarts_.size() > 1) {
    const auto end = static_cast<uint32_t>(mesh->indices.size());
    for (size_t i = 0; i < subMeshStarts_.size(); ++i) {
      const uint32_t first = subMeshStarts_[i];
      const uint32_t last = i + 1 < subMeshStarts_.size() ? subMeshStarts_[i + 1] : end;
      mesh->subMeshes.push_back({first, last - first});
    }
  }
  if (mesh->positions.empty()) Log::Error("A mesh was built with no primitives in it");
  // Has to follow the part ranges, which it checks against the index list. An empty mesh gets here
  // too and is still returned.
  mesh->MarkChanged();
  return mesh;
}

}  // namespace engine
