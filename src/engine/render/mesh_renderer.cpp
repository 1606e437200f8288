#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/render/render_service.h"

namespace engine {

const Material& MeshRenderer::MaterialFor(int subMesh) const {
  static const Material plain;
  if (materials.empty()) return plain;
  const auto index = std::min(static_cast<size_t>(std::max(subMesh, 0)), materials.size() - 1);
  return materials[index] ? *materials[index] : plain;
}

Bounds MeshRenderer::bounds() const {
  if (!mesh) return {transform()->position(), Vector3(0.0f)};
  return TransformBounds(mesh->bounds(), transform()->localToWorldMatrix());
}

Bounds TransformBounds(const Bounds& local, const Matrix4x4& localToWorld) {
  // The centre moves with the matrix; each world half-size adds up the absolute projections of
  // the local half-sizes (the box around the 8 transformed corners, without making them).
  const Vector3 centre = Vector3(localToWorld * Vector4(local.center, 1.0f));
  const Vector3 e = local.extents();
  Vector3 half(0.0f);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) half[row] += std::abs(localToWorld[col][row]) * e[col];
  }
  return {centre, half * 2.0f};
}

void MeshRenderer::OnEnable() { RenderService::Get().Add(this); }

void MeshRenderer::OnDisable() {
  if (RenderService* service = RenderService::Find()) service->Remove(this);
}

}  // namespace engine
