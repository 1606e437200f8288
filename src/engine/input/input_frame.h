#pragma once
// The input state of one frame, as the input service leaves it at the start of the frame.

#include <bitset>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"

namespace engine {

struct InputFrame {
  std::bitset<kKeyCodeCount> held;  // down after this frame's events
  std::bitset<kKeyCodeCount> down;  // went down this frame
  std::bitset<kKeyCodeCount> up;    // went up this frame
  std::bitset<kKeyCodeCount> used;  // this frame's press was acted on (Input::UseKey)

  // Key parts of "Horizontal" and "Vertical": smoothed, and the unsmoothed -1, 0 or 1.
  float horizontalKeys = 0.0f, verticalKeys = 0.0f;
  float horizontalKeysRaw = 0.0f, verticalKeysRaw = 0.0f;
  Vector2 stick{0.0f};  // left stick after the dead zone

  Vector2 mousePosition{0.0f};  // pixels, origin bottom-left
  Vector2 mouseDelta{0.0f};     // pixels this frame
  float scrollNotches = 0.0f;   // this frame

  std::vector<Touch> touches;

  std::optional<Vector3> sensor;  // the motion sensor's reading in g, when there is one
  float tilt = 0.0f;              // the tilt keys' sideways acceleration in g
};

}  // namespace engine
