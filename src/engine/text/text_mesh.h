#pragma once
// Text shown in the world on its object: the speed readout on the bike, the floating near-pass
// scores. The glyphs are quads in the object's local plane z = 0, x right and y up, facing -z:
// a camera behind the text looking along +z (the rider's view) reads it left to right.
//
// `fontSize` is the atlas's pixel size, i.e. how sharp the letters are; `characterSize` is the em
// size in local units, i.e. how big they are. The two are independent: with DejaVu Sans a line is
// about 1.16 * characterSize high and capitals about 0.73 * characterSize, whatever the fontSize.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/bounds.h"
#include "engine/render/color.h"
#include "engine/render/mesh.h"
#include "engine/text/font.h"
#include "engine/text/text_layout.h"

namespace engine {

class TextMesh : public Component {
 public:
  std::string text;
  int fontSize = 48;
  float characterSize = 1.0f;
  // Where the object's origin sits on the text block.
  ui::TextAnchor anchor = ui::TextAnchor::UpperLeft;
  // How the lines line up with each other.
  TextAlignment alignment = TextAlignment::Left;
  float lineSpacing = 1.0f;
  Color color{1.0f};
  std::shared_ptr<Font> font;  // null: Font::Default()

  // For the renderer: one quad per glyph with uvs into atlas(), the colour as vertex colour and
  // normals along -z. Rebuilt on access when a field above changed, or the atlas was re-packed.
  const std::shared_ptr<Mesh>& mesh();
  // Null when there is no font.
  FontAtlas* atlas();
  // Box around the glyph quads, in local units.
  const Bounds& bounds();

  // Gives the object its TextMeshRenderer, which shows the text in the world.
  void Awake() override;

 private:
  struct Settings {
    std::string text;
    int fontSize;
    float characterSize;
    ui::TextAnchor anchor;
    TextAlignment alignment;
    float lineSpacing;
    Color color;
    std::shared_ptr<Font> font;
  };

  void Refresh();

  std::shared_ptr<Mesh> mesh_ = std::make_shared<Mesh>();
  std::optional<Settings> built_;
  TextLayout layout_;  // kept between rebuilds for its storage
  FontAtlas* atlas_ = nullptr;
  uint64_t atlasVersion_ = 0;
};

}  // namespace engine
