/*
 * Copies a TextMesh's mesh and atlas texture into the mesh renderer, when enabled and at every
 * late update.
 */
#include "engine/ui_draw/text_mesh_renderer.h"

#include "engine/text/font_atlas.h"
#include "engine/text/text_mesh.h"

namespace engine {

void TextMeshRenderer::Awake() {
  material_ = std::make_shared<Material>();
  material_->unlit = true;
  material_->transparent = true;
  material_->vertexColors = true;
  SetMaterial(material_);
}

void TextMeshRenderer::OnEnable() {
  // Comes first so the base class is enabled with the current mesh already set.
  Sync();
  MeshRenderer::OnEnable();
}

void TextMeshRenderer::LateUpdate() { Sync(); }

void TextMeshRenderer::Sync() {
  // Looked up again while the reference is empty.
  if (!text_) text_ = GetComponent<TextMesh>();
  TextMesh* text = text_.get();
  if (!text || !text->enabled()) {
    mesh = nullptr;
    return;
  }
  mesh = text->mesh();
  FontAtlas* atlas = text->atlas();
  material_->mainTexture = atlas ? atlas->texture() : nullptr;
}

}  // namespace engine
