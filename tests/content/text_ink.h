#pragma once
// Where a label's letters land on the screen, measured as the renderer lays them out, for tests that
// keep texts apart and on their plates without drawing a frame.

#include <algorithm>
#include <cmath>

#include "engine/text/text_layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace content_test_support {

using engine::TextLayout;
using engine::TextLayoutSettings;
namespace ui = engine::ui;

// Where a label's letters land: its laid-out block inside its rectangle, as the renderer lays it out.
inline ui::Rect InkOf(const ui::Text& text) {
  const ui::Placement at = ui::PlacementOf(text.gameObject());
  const auto scaled = [&](int size) { return std::max(1, static_cast<int>(std::lround(size * at.scale))); };
  TextLayoutSettings settings;
  settings.pixelSize = scaled(text.fontSize);
  settings.box = at.rect.size;
  settings.alignment = text.alignment;
  settings.wrap = text.wrap;
  settings.bestFit = text.bestFit;
  settings.bestFitMinSize = scaled(text.bestFitMinSize);
  settings.bestFitMaxSize = scaled(text.bestFitMaxSize);
  const TextLayout layout = TextLayout::Measure(text.text, settings);
  return {at.rect.min + layout.origin, layout.size};
}

inline bool Overlap(const ui::Rect& a, const ui::Rect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

inline bool Within(const ui::Rect& inner, const ui::Rect& outer, float margin = 0.0f) {
  return inner.min.x >= outer.min.x + margin && inner.max().x <= outer.max().x - margin && inner.min.y >= outer.min.y &&
         inner.max().y <= outer.max().y;
}

}  // namespace content_test_support
