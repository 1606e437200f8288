/*
 * Answers width by measuring an unwrapped layout with otherwise default settings, and line height
 * straight from the font's metrics, falling back to the default font when none is given.
 */
#include "engine/text/text_measure.h"

#include "engine/text/text_layout.h"

namespace engine {

float TextMeasure::Width(std::string_view text, int pixelSize, std::shared_ptr<Font> font) {
  TextLayoutSettings settings;
  settings.font = std::move(font);
  settings.pixelSize = pixelSize;
  return TextLayout::Measure(text, settings).size.x;
}

float TextMeasure::LineHeight(int pixelSize, std::shared_ptr<Font> font) {
  if (!font) font = Font::Default();
  return font ? font->lineHeight() * font->Scale(static_cast<float>(pixelSize)) : 0.0f;
}

}  // namespace engine
