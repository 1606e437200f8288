/*
 * Answers the game's questions about input from the frame state that InputService builds at the
 * start of each frame. Reads of keys, axes, pointer and touches go through Frame(), which yields
 * an empty frame while the input is held outside a UiReading. Nothing is cached here, so answers
 * change only when the service's state does. Misuse such as an unknown axis name gets a neutral
 * value and is logged once.
 */
#include "engine/input/input.h"

#include <cmath>
#include <string>

#include "engine/input/input_service.h"

namespace engine {
namespace {

const InputFrame& Frame() { return InputService::Get().gameFrame(); }

// Maps None and out-of-range keys to 0, which callers test before indexing the bitsets; slot 0
// thus means "no such key".
int KeyIndex(KeyCode key) {
  const int i = static_cast<int>(key);
  return i > 0 && i < kKeyCodeCount ? i : 0;
}

// KeyCode::None for a button that does not exist.
KeyCode MouseKey(int button) {
  if (button >= 0 && button < kMouseButtonCount)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
  InputService::Get().ReportOnce("Input: there is no mouse button " + std::to_string(button) + "; it reads as up");
  return KeyCode::None;
}

// On a tie the first argument wins, so the keys beat an equally deflected stick. Keys at 0.3 and
// stick at -0.8 give -0.8.
float Stronger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

float Axis(const std::string& name, bool raw) {
  const InputFrame& f = Frame();
  if (name == "Horizontal") return Stronger(raw ? f.horizontalKeysRaw : f.horizontalKeys, f.stick.x);
  if (name == "Vertical") return Stronger(raw ? f.verticalKeysRaw : f.verticalKeys, f.stick.y);
  if (name == "Mouse X") return f.mouseDelta.x * Input::kMouseAxisScale;
  if (name == "Mouse Y") return f.mouseDelta.y * Input::kMouseAxisScale;
  if (name == "Mouse ScrollWheel") return f.scrollNotches * Input::kScrollAxisScale;
  InputService::Get().ReportOnce("Input axis \"" + name + "\" is not set up; it reads 0");
  return 0.0f;
}

}  // namespace

bool Input::GetKey(KeyCode key) {
  const int i = KeyIndex(key);
  return i && (Frame().held[i] || Frame().down[i]);
}

bool Input::GetKeyDown(KeyCode key) {
  const int i = KeyIndex(key);
  return i && Frame().down[i];
}

bool Input::GetKeyUp(KeyCode key) {
  const int i = KeyIndex(key);
  return i && Frame().up[i];
}

// Marks the service's own frame, whereas IsKeyUsed reads through Frame() and so answers false
// during a hold.
void Input::UseKey(KeyCode key) { InputService::Get().MarkKeyUsed(key); }

bool Input::IsKeyUsed(KeyCode key) {
  const int i = KeyIndex(key);
  return i && Frame().used[i];
}

bool Input::anyKey() { return (Frame().held | Frame().down).any(); }

bool Input::anyKeyDown() { return Frame().down.any(); }

float Input::GetAxis(const std::string& name) { return Axis(name, false); }

float Input::GetAxisRaw(const std::string& name) { return Axis(name, true); }

Vector3 Input::mousePosition() { return Vector3(Frame().mousePosition, 0.0f); }

bool Input::GetMouseButton(int button) { return GetKey(MouseKey(button)); }

bool Input::GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }

bool Input::GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }

int Input::touchCount() { return static_cast<int>(Frame().touches.size()); }

Touch Input::GetTouch(int index) {
  const auto& touches = Frame().touches;
  if (index >= 0 && index < static_cast<int>(touches.size())) return touches[index];
  InputService::Get().ReportOnce("Input: GetTouch(" + std::to_string(index) +
                                 ") is out of range; an empty touch is returned");
  return Touch{};
}

// Asks the source rather than the frame, so a hold does not change the answer.
bool Input::touchSupported() { return InputService::Get().source().touchSupported(); }

Vector3 Input::acceleration() {
  const InputFrame& f = Frame();
  // A sensor reading replaces the tilt keys entirely; the two are not added.
  return f.sensor ? *f.sensor : Vector3(f.tilt, 0.0f, 0.0f);
}

void Input::SetPointerOverUiQuery(std::function<bool(int pointerId)> query) {
  InputService::Get().SetPointerOverUiQuery(std::move(query));
}

bool Input::IsPointerOverUi(int pointerId) {
  const auto& query = InputService::Get().pointerOverUiQuery();
  // Calling an empty std::function throws, so it is tested first.
  return query && query(pointerId);
}

}  // namespace engine
