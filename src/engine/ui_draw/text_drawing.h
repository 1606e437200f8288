#pragma once
// Interface text as textured quads from the font atlas: the layout of text_layout.h placed in a
// widget's rectangle, on whole pixels so the glyphs stay crisp, the outline under the letters.

#include <string_view>

#include "engine/render/draw_2d.h"
#include "engine/text/text_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine::ui {

// `settings.box` is taken from `box`.
void DrawLabel(Draw2D& draw, std::string_view text, const Rect& box, TextLayoutSettings settings, const Color& color,
               const Color& outlineColor = Colors::clear);

// A Text widget at `scale` pixels per reference pixel (sizes and outline scale with it); `alpha`
// multiplies its colours.
void DrawText(Draw2D& draw, const Text& text, const Rect& rect, float scale, float alpha = 1.0f);

}  // namespace engine::ui
