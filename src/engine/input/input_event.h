#pragma once
// What a device reported, in the engine's units: pixels with the origin bottom-left and y up,
// acceleration in g. Sources queue these; the input service turns them into a frame's state.

#include <optional>
#include <variant>

#include "engine/core/math.h"
#include "engine/input/key_code.h"

namespace engine {

struct KeyEvent {
  KeyCode key = KeyCode::None;
  bool down = false;
};

struct PointerEvent {
  Vector2 position{0.0f};
  // Movement in pixels; kept apart from the position because a captured pointer moves without
  // changing it.
  Vector2 delta{0.0f};
};

struct ScrollEvent {
  float notches = 0.0f;  // positive away from the player
};

enum class TouchAction { Down, Move, Up, Cancel };

struct TouchEvent {
  int fingerId = 0;
  TouchAction action = TouchAction::Down;
  std::optional<Vector2> position;  // empty: where the finger last was
};

// The gamepad's left stick, -1..1 per axis, x right and y up, before the dead zone.
struct StickEvent {
  Vector2 value{0.0f};
};

// A motion sensor reading in g; empty when the sensor went away.
struct SensorEvent {
  std::optional<Vector3> acceleration;
};

using InputEvent = std::variant<KeyEvent, PointerEvent, ScrollEvent, TouchEvent, StickEvent, SensorEvent>;

}  // namespace engine
