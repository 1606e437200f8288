#pragma once
// Draws a mesh at its object's transform. The mesh lives on the renderer itself (no separate
// filter component): content shares one mesh between all renderers of a shape. Material i draws
// part i of the mesh; parts beyond the list use the last material, and a renderer without
// materials uses a plain white one that shows the vertex colours.
//
// Renderers sharing mesh and material are drawn in one instanced call, each with its own `color`
// tint (so one car mesh serves traffic of every paint; see Material::tinted for the parts that
// keep their colour).

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/bounds.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Component {
 public:
  std::shared_ptr<Mesh> mesh;
  std::vector<std::shared_ptr<Material>> materials;
  Color color{1.0f};
  // A soft dark blob on the ground under the object (vehicles), when the quality level has them.
  bool castsContactShadow = false;

  void SetMaterial(std::shared_ptr<Material> material) { materials = {std::move(material)}; }
  // The material part `subMesh` is drawn with; never null.
  const Material& MaterialFor(int subMesh) const;

  // World-space box around the mesh's own bounds under the object's transform; works headless.
  // Without a mesh: an empty box at the object's position.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;
};

// The axis-aligned box around `local` carried by `localToWorld`.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& localToWorld);

}  // namespace engine
