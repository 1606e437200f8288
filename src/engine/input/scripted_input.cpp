/*
 * Turns scripted calls into the same events a device source queues. Nothing changes in the frame
 * until the input service next takes the events, so several calls between two frames all land in
 * one frame, in call order.
 */
#include "engine/input/scripted_input.h"

#include <string>

#include "engine/core/log.h"

namespace engine {

void ScriptedInput::PressKey(KeyCode key) { Push(KeyEvent{key, true}); }

void ScriptedInput::ReleaseKey(KeyCode key) { Push(KeyEvent{key, false}); }

void ScriptedInput::TapKey(KeyCode key) {
  // The press must be queued first, since the service ignores a release of a key that is not held.
  PressKey(key);
  ReleaseKey(key);
}

void ScriptedInput::MovePointer(Vector2 position) {
  // Moving from (100, 50) to (130, 40) reports a delta of (30, -10). The first move is measured
  // from (0, 0).
  Push(PointerEvent{position, position - pointer_});
  pointer_ = position;
}

void ScriptedInput::PressMouse(int button) { MouseButton(button, true); }

void ScriptedInput::ReleaseMouse(int button) { MouseButton(button, false); }

void ScriptedInput::MouseButton(int button, bool down) {
  // A bad index would otherwise be cast to a different key or to no key.
  if (button < 0 || button >= kMouseButtonCount) {
    Log::Error("Scripted input: there is no mouse button " + std::to_string(button));
    return;
  }
  Push(KeyEvent{static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button), down});
}

void ScriptedInput::Scroll(float notches) { Push(ScrollEvent{notches}); }

void ScriptedInput::TouchDown(int fingerId, Vector2 position) {
  Push(TouchEvent{fingerId, TouchAction::Down, position});
}

void ScriptedInput::TouchMove(int fingerId, Vector2 position) {
  Push(TouchEvent{fingerId, TouchAction::Move, position});
}

void ScriptedInput::TouchUp(int fingerId) { Push(TouchEvent{fingerId, TouchAction::Up, std::nullopt}); }

void ScriptedInput::TouchCancel(int fingerId) { Push(TouchEvent{fingerId, TouchAction::Cancel, std::nullopt}); }

void ScriptedInput::SetAcceleration(Vector3 g) { Push(SensorEvent{g}); }

void ScriptedInput::ClearAcceleration() { Push(SensorEvent{std::nullopt}); }

void ScriptedInput::SetGamepadStick(Vector2 value) { Push(StickEvent{value}); }

}  // namespace engine
