/*
 * Derives state colours from a widget's own colour, with its brightness deciding whether a
 * highlight lightens or darkens.
 */
#include "engine/ui_draw/interface_style.h"

namespace engine::ui::style {
namespace {

float Luminance(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

Color WithRgb(const Color& c, const Vector3& rgb) { return {glm::clamp(rgb, 0.0f, 1.0f), c.a}; }

}  // namespace

Color RowHighlight(const Color& list) { return Luminance(list) > 0.6f ? kRowHighlightOnLight : kRowHighlight; }

Color Tint(const Color& color, SelectionState state) {
  const Vector3 rgb(color);
  switch (state) {
    case SelectionState::Normal:
      return color;
    case SelectionState::Highlighted:
    case SelectionState::Selected:
      // White drops to 0.86 and black rises to 0.22.
      return Luminance(color) > 0.75f ? WithRgb(color, rgb * 0.86f)
                                      : WithRgb(color, glm::mix(rgb, Vector3(1.0f), 0.22f));
    case SelectionState::Pressed:
      return WithRgb(color, rgb * 0.7f);
    case SelectionState::Disabled: {
      const Vector3 grey(Luminance(color));
      // Pure red becomes about (0.41, 0.17, 0.17), and the next line halves its alpha.
      Color c = WithRgb(color, glm::mix(rgb, grey, 0.7f) * 0.8f);
      c.a *= 0.5f;
      return c;
    }
  }
  // Reached only with a value outside the enum.
  return color;
}

}  // namespace engine::ui::style
