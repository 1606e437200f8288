#pragma once
// The player's input during the current frame: keys, named axes, pointer, touches and device
// acceleration. Everything reads the state the input service made at the start of the frame.
//
// Named axes (smoothing and key bindings: input_service.h):
// - "Horizontal", "Vertical": -1..1, keys smoothed, gamepad left stick.
// - "Mouse X", "Mouse Y": the pointer's movement this frame in pixels x 0.1, y up.
// - "Mouse ScrollWheel": wheel notches this frame x 0.1, positive away from the player.
// An unknown name reads 0 and is logged once.

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"

namespace engine {

class Input {
 public:
  static constexpr float kMouseAxisScale = 0.1f;
  static constexpr float kScrollAxisScale = 0.1f;

  // Held this frame; a key pressed and released within the frame counts as held for that frame.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // Any key or mouse button held / gone down this frame.
  static bool anyKey();
  static bool anyKeyDown();

  // Two parts of the game may listen to one key: the back key pauses a running ride and elsewhere
  // opens the exit page. The part that acted on this frame's press marks it used; a part that
  // defers tests IsKeyUsed, from a later step of the frame (LateUpdate), so the order of the
  // components' Updates does not matter. The mark ends with the frame.
  static void UseKey(KeyCode key);
  static bool IsKeyUsed(KeyCode key);

  static float GetAxis(const std::string& name);
  // Without the keys' smoothing: keys give -1, 0 or 1.
  static float GetAxisRaw(const std::string& name);

  // Pixels, origin bottom-left; z is 0.
  static Vector3 mousePosition();
  // 0 left, 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  static int touchCount();
  // The touches in the order their fingers landed; out of range: an empty touch (fingerId -1).
  static Touch GetTouch(int index);
  static bool touchSupported();

  // In g, device frame: x sideways (positive when tilted right), y up, z towards the player. From a
  // motion sensor where there is one, otherwise the tilt keys (x only).
  static Vector3 acceleration();

  // Pointer id -1 is the mouse; touches use their fingerId. False while no query is set.
  static void SetPointerOverUiQuery(std::function<bool(int pointerId)> query);
  static bool IsPointerOverUi(int pointerId = -1);
};

}  // namespace engine
