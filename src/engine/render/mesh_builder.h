#pragma once
// Builds meshes out of primitives, so content code can model bikes, riders, cars, trucks, buses,
// trees and lamp posts without model files: each Add* appends a primitive placed by a matrix
// (see Place) and painted with a vertex colour.
//
//   MeshBuilder car;
//   car.AddBox({1.8f, 0.7f, 4.2f}, Place({0, 0.65f, 0}), paint)
//      .AddWheel(0.34f, 0.25f, Place({-0.8f, 0.34f, 1.3f}), tyre, rim);
//   std::shared_ptr<Mesh> mesh = car.Build();
//
// Primitives are centred on their placement's origin. Boxes and planes have flat faces; cylinders
// and spheres have smooth sides. Placements that mirror keep faces pointing outwards.

#include <memory>
#include <optional>

#include "engine/render/mesh.h"

namespace engine {

// A placement inside the mesh being built: scale, then rotation (Euler degrees), then position.
Matrix4x4 Place(const Vector3& position, const Vector3& eulerDegrees = Vec3::zero, const Vector3& scale = Vec3::one);

class MeshBuilder {
 public:
  MeshBuilder& AddBox(const Vector3& size, const Matrix4x4& place = Matrix4x4(1.0f), const Color& color = Color(1.0f));
  // Axis along y, `height` long.
  MeshBuilder& AddCylinder(float radius, float height, int sides, const Matrix4x4& place = Matrix4x4(1.0f),
                           const Color& color = Color(1.0f));
  // Low-poly: `rings` bands from pole to pole, `sides` around.
  MeshBuilder& AddSphere(float radius, int rings, int sides, const Matrix4x4& place = Matrix4x4(1.0f),
                         const Color& color = Color(1.0f));
  // Facing +y, size along x and z.
  MeshBuilder& AddPlane(const Vector2& size, const Matrix4x4& place = Matrix4x4(1.0f),
                        const Color& color = Color(1.0f));
  // A tyre with a rim that shows on both sides; the axle runs along x.
  MeshBuilder& AddWheel(float radius, float width, const Matrix4x4& place, const Color& tyre, const Color& rim,
                        int sides = 14);
  // A quadrilateral a-b-c-d, wound so that (b - a) x (c - a) is its front; flat normal.
  MeshBuilder& AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& color);
  // Another mesh, placed; `color` replaces its vertex colours when given.
  MeshBuilder& Append(const Mesh& mesh, const Matrix4x4& place = Matrix4x4(1.0f),
                      std::optional<Color> color = std::nullopt);

  // What follows is a new part of the mesh, drawn with the renderer's next material.
  MeshBuilder& NextSubMesh();

  std::shared_ptr<Mesh> Build() const;
  int vertexCount() const { return static_cast<int>(mesh_.positions.size()); }

 private:
  struct Vertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
  };
  void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Matrix4x4& place,
            const Color& color);
  // Appends local-space vertices and triangles under a placement.
  void Emit(const std::vector<Vertex>& vertices, const std::vector<uint32_t>& triangles, const Matrix4x4& place,
            const Color& color);

  Mesh mesh_;
  std::vector<uint32_t> subMeshStarts_{0};
};

}  // namespace engine
