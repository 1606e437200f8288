/*
 * Keeps a mesh of glyph quads in step with the component's fields. The accessors all go through
 * Refresh, which returns early while the fields, the font and the atlas version match the last
 * build. Otherwise it lays the text out again, refills the same Mesh object and records what it
 * was built from.
 */
#include "engine/text/text_mesh.h"

#include "engine/core/game_object.h"
#include "engine/text/font_atlas.h"
#include "engine/ui_draw/text_mesh_renderer.h"

namespace engine {

const std::shared_ptr<Mesh>& TextMesh::mesh() {
  Refresh();
  return mesh_;
}

FontAtlas* TextMesh::atlas() {
  Refresh();
  return atlas_;
}

const Bounds& TextMesh::bounds() {
  Refresh();
  return mesh_->bounds();
}

void TextMesh::Awake() {
  if (!GetComponent<TextMeshRenderer>()) gameObject()->AddComponent<TextMeshRenderer>();
}

void TextMesh::Refresh() {
  // Asked for every frame by the renderer: comparing in place keeps the unchanged case free of copies.
  std::shared_ptr<Font> usedFont = font ? font : Font::Default();
  // A changed atlas makes the stored uvs stale even when no field differs. Without an atlas there
  // are none to go stale.
  const bool atlasMoved = atlas_ && atlas_->version() != atlasVersion_;
  if (built_ && !atlasMoved && built_->text == text && built_->fontSize == fontSize &&
      built_->characterSize == characterSize && built_->anchor == anchor && built_->alignment == alignment &&
      built_->lineSpacing == lineSpacing && built_->color == color && built_->font == usedFont) {
    return;
  }

  TextLayoutSettings settings;
  settings.font = usedFont;
  settings.pixelSize = fontSize;
  settings.alignment = anchor;
  settings.lineAlignment = alignment;
  settings.lineSpacing = lineSpacing;
  TextLayout& layout = layout_;
  TextLayout::Build(text, settings, layout);

  Mesh& m = *mesh_;
  m.positions.clear();
  m.normals.clear();
  m.colors.clear();
  m.uvs.clear();
  m.indices.clear();
  // Turns layout pixels into local units: at fontSize 48 and characterSize 1, 24 pixels become
  // 0.5. The layout's pixelSize is 0 when there is no font.
  const float unit = layout.pixelSize > 0 ? characterSize / static_cast<float>(layout.pixelSize) : 0.0f;
  for (const GlyphQuad& q : layout.quads) {
    const auto first = static_cast<uint32_t>(m.positions.size());
    // Corners run bottom-left, bottom-right, top-right, top-left; the uvs and indices below rely
    // on that order.
    m.positions.insert(m.positions.end(),
                       {Vector3(q.min.x * unit, q.min.y * unit, 0.0f), Vector3(q.max.x * unit, q.min.y * unit, 0.0f),
                        Vector3(q.max.x * unit, q.max.y * unit, 0.0f), Vector3(q.min.x * unit, q.max.y * unit, 0.0f)});
    m.uvs.insert(m.uvs.end(), {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}});
    m.normals.insert(m.normals.end(), 4, Vec3::back);
    m.colors.insert(m.colors.end(), 4, color);
    // Wound so that the faces' normals point along -z, towards the reader.
    m.indices.insert(m.indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
  }
  m.MarkChanged();

  atlas_ = layout.atlas;
  atlasVersion_ = layout.atlasVersion;
  // Records the font actually used, so a null field still causes a rebuild when Font::Default()
  // returns another one.
  built_ = Settings{text, fontSize, characterSize, anchor, alignment, lineSpacing, color, std::move(usedFont)};
}

}  // namespace engine
