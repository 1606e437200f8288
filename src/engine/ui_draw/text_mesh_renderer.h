#pragma once
// Shows a TextMesh in the world. TextMesh adds one to its object when it wakes: a MeshRenderer
// whose mesh is the text's glyph quads and whose material is unlit and alpha-blended, textured with
// the font atlas (white letters shaped by their coverage, coloured by the text's vertex colour), so
// the letters show their own colour under any light and blend over what lies behind them.
//
// The text is brought up to date at the late step of every frame, after the game wrote it during
// the frame. A disabled or destroyed TextMesh draws nothing.

#include <memory>

#include "engine/render/mesh_renderer.h"

namespace engine {

class TextMesh;

class TextMeshRenderer : public MeshRenderer {
 public:
  void Awake() override;
  void OnEnable() override;
  void LateUpdate() override;

  const std::shared_ptr<Material>& material() const { return material_; }

 private:
  void Sync();

  Ref<TextMesh> text_;
  std::shared_ptr<Material> material_;
};

}  // namespace engine
