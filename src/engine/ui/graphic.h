#pragma once
// Something the renderer draws on a canvas. While raycastTarget is set it also catches pointers,
// so a panel blocks the widgets below it (event_system.h).

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine::ui {

class RectTransform;

// Red, green, blue, alpha, each 0..1.
using Color = Vector4;

namespace Colors {
inline constexpr Color white{1, 1, 1, 1};
inline constexpr Color black{0, 0, 0, 1};
inline constexpr Color clear{0, 0, 0, 0};
}  // namespace Colors

class Graphic : public Component {
 public:
  Color color = Colors::white;
  bool raycastTarget = true;

  RectTransform* rectTransform() const;

 protected:
  Graphic() = default;
};

}  // namespace engine::ui
