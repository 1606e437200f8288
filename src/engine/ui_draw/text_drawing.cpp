/*
 * Turns text into glyph quads on the 2D list. DrawText converts a Text widget's reference sizes to
 * pixels, fades its colours and calls DrawLabel. DrawLabel lays the text out and draws the quads
 * with the atlas texture; the widget painter also calls it directly for its check mark and arrows.
 */
#include "engine/ui_draw/text_drawing.h"

#include <algorithm>
#include <cmath>

#include "engine/text/font_atlas.h"

namespace engine::ui {
namespace {

// At least 1: size 14 at scale 1.5 gives 21, and an outline that scales to 0.4 still gets one
// pixel.
int Scaled(float size, float scale) { return std::max(1, static_cast<int>(std::lround(size * scale))); }

void AddGlyphs(Draw2D& draw, const std::vector<GlyphQuad>& quads, Vector2 offset, const std::shared_ptr<Texture>& atlas,
               const Color& color) {
  for (const GlyphQuad& q : quads) {
    draw.DrawTexture({q.min + offset, q.max - q.min}, atlas, color, {q.uvMin, q.uvMax - q.uvMin});
  }
}

}  // namespace

void DrawLabel(Draw2D& draw, std::string_view text, const Rect& box, TextLayoutSettings settings, const Color& color,
               const Color& outlineColor) {
  if (text.empty() || (color.a <= 0.0f && outlineColor.a <= 0.0f)) return;
  // The layout sees the box's size alone; its position is added as the offset when the quads are
  // drawn.
  settings.box = box.size;
  // Labels are drawn every frame; one layout's storage serves them all.
  thread_local TextLayout layout;
  // Replaces what the previous label on this thread left in the layout, so its quads must be drawn
  // before the next call.
  TextLayout::Build(text, settings, layout);
  if (!layout.atlas) return;
  const std::shared_ptr<Texture>& atlas = layout.atlas->texture();
  if (!atlas) return;
  // The layout's pens are on whole pixels of the box; keep them whole on the screen.
  const Vector2 offset = glm::round(box.min);
  AddGlyphs(draw, layout.outlineQuads, offset, atlas, outlineColor);
  AddGlyphs(draw, layout.quads, offset, atlas, color);
}

void DrawText(Draw2D& draw, const Text& text, const Rect& rect, float scale, float alpha) {
  TextLayoutSettings settings;
  settings.pixelSize = Scaled(static_cast<float>(text.fontSize), scale);
  settings.alignment = text.alignment;
  settings.wrap = text.wrap;
  settings.bestFit = text.bestFit;
  settings.bestFitMinSize = Scaled(static_cast<float>(text.bestFitMinSize), scale);
  settings.bestFitMaxSize = Scaled(static_cast<float>(text.bestFitMaxSize), scale);
  Color outline = Colors::clear;
  // Tested before scaling, because Scaled would turn a width of 0 into a one-pixel outline.
  if (text.outlineWidth > 0.0f) {
    settings.outline = Scaled(text.outlineWidth, scale);
    outline = text.outlineColor;
    outline.a *= alpha;
  }
  Color color = text.color;
  color.a *= alpha;
  DrawLabel(draw, text.text, rect, settings, color, outline);
}

}  // namespace engine::ui
