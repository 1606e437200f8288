#pragma once
// A text label. The renderer lays it out in its rectangle.

#include <string>
#include <utility>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Shrink or grow the font between the two sizes so the text fills its rectangle.
  bool bestFit = false;
  int bestFitMinSize = 10;
  int bestFitMaxSize = 40;
  // Break lines at spaces to stay inside the rectangle's width.
  bool wrap = true;
  // A rim around every letter (the HUD's white text on a busy road); 0: none. In reference pixels.
  float outlineWidth = 0.0f;
  Color outlineColor = Colors::black;
};

// Writes a label that a scene may have left out (an absent one is skipped).
inline void SetText(const Ref<Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

}  // namespace engine::ui
