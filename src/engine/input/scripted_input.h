#pragma once
// The input source of tests and headless runs: each call queues what a player would have done, and
// it takes effect at the start of the next frame, exactly like device events.

#include "engine/input/input_source.h"

namespace engine {

class ScriptedInput : public InputSource {
 public:
  void PressKey(KeyCode key);
  void ReleaseKey(KeyCode key);
  // Down and up within the same frame.
  void TapKey(KeyCode key);

  // Pointer position in pixels (origin bottom-left); the delta is measured from the last position.
  void MovePointer(Vector2 position);
  // Buttons 0 left, 1 right, 2 middle.
  void PressMouse(int button = 0);
  void ReleaseMouse(int button = 0);
  void Scroll(float notches);

  void TouchDown(int fingerId, Vector2 position);
  void TouchMove(int fingerId, Vector2 position);
  void TouchUp(int fingerId);
  void TouchCancel(int fingerId);
  void SetTouchSupported(bool supported) { touchSupported_ = supported; }
  bool touchSupported() const override { return touchSupported_; }

  // Acts as a motion sensor: from now on acceleration() reads `g` instead of the tilt keys.
  void SetAcceleration(Vector3 g);
  void ClearAcceleration();
  void SetGamepadStick(Vector2 value);

 private:
  void MouseButton(int button, bool down);

  Vector2 pointer_{0.0f};
  bool touchSupported_ = false;
};

}  // namespace engine
