#pragma once
// One finger on the screen, as the game sees it during a frame.

#include "engine/core/math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = -1;
  Vector2 position{0.0f};       // pixels, origin bottom-left
  Vector2 deltaPosition{0.0f};  // pixels moved since the previous frame
  TouchPhase phase = TouchPhase::Canceled;
};

}  // namespace engine
