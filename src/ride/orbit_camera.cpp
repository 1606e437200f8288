/*
 * Orbits a target using yaw and pitch accumulated from a drag velocity. Each LateUpdate first lets
 * FollowPointer refresh that velocity, DiffValue, then adds it to the angles, clamps them and
 * places the camera. While Scroller is set the velocity follows the pointer; otherwise it decays,
 * which produces both the coasting and the opening drift.
 */
#include "ride/orbit_camera.h"

#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "ride/clamp_angle.h"

namespace ride {

using engine::Input;
using engine::Mathf;
using engine::Vector3;

namespace {

// The one pointer that drags: the single finger on a touch screen; with no finger down, the mouse,
// so the showcase turns on a desktop too.
struct Pointer {
  bool pressed = false;
  bool released = false;
  Vector3 position{0.0f};
};

Pointer SinglePointer() {
  if (Input::touchCount() == 1) {
    const engine::Touch touch = Input::GetTouch(0);
    return {touch.phase == engine::TouchPhase::Began,
            touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled,
            Vector3(touch.position, 0.0f)};
  }
  return {Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), Input::mousePosition()};
}

}  // namespace

Vector3 OrbitCamera::ConvertToViewport(const Vector3& MousePos) const {
  const int w = engine::Screen::width();
  const int h = engine::Screen::height();
  // Avoids dividing by zero when the screen has no size.
  if (w <= 0 || h <= 0) return Vector3(0.0f);
  return {MousePos.x / static_cast<float>(w), MousePos.y / static_cast<float>(h), 0.0f};
}

void OrbitCamera::Start() {
  // These replace any speeds set on the component before it starts.
  xSpeed = 1100.0f;
  ySpeed = 550.0f;
  // At distance 5 the first frame turns the yaw by about -0.41 degrees, and with the decay the
  // drift adds up to about -4.1.
  DiffValue = Vector3(-0.0015f, 0.001f, 0.0f);
  const Vector3 angles = transform()->localEulerAngles();
  x = angles.y;
  // Signed, so a camera tilted slightly up starts there instead of at the upper limit.
  y = Mathf::DeltaAngle(0.0f, angles.x);
  rigidbody = GetComponent<engine::Rigidbody>();
  if (rigidbody) rigidbody->SetConstraints(rigidbody->constraints() | engine::RigidbodyConstraints::FreezeRotation);
}

void OrbitCamera::FollowPointer() {
  const Pointer pointer = SinglePointer();
  const Vector3 at = ConvertToViewport(pointer.position);
  if (pointer.pressed) {
    IniialValue = at;
    // A new press stops any coasting at once.
    DiffValue = Vector3(0.0f);
    Scroller = true;
  }
  if (pointer.released) {
    // DiffValue is left as it is, so the view coasts on from the last drag velocity.
    Scroller = false;
  } else if (!pointer.pressed && Scroller) {
    // Smoothed: a 0.02 s frame moves the velocity 4 % of the way to the pointer's latest step.
    DiffValue = engine::Lerp(DiffValue, at - IniialValue, engine::Time::deltaTime() * 2.0f);
    IniialValue = at;
  }
}

void OrbitCamera::LateUpdate() {
  if (Input::touchCount() >= 2) {
    DiffValue = Vector3(0.0f);
  } else {
    FollowPointer();
  }
  if (!target) return;

  x += DiffValue.x * xSpeed * distance * 0.05f;
  y += DiffValue.y * ySpeed * distance * 0.05f;
  if (!Scroller) {
    // Coasting: the velocity keeps 90 % of itself each frame.
    DiffValue.x = Mathf::Lerp(DiffValue.x, 0.0f, 0.1f);
    DiffValue.y = Mathf::Lerp(DiffValue.y, 0.0f, 0.1f);
  }
  y = ClampAngle(y, yMinLimit, yMaxLimit);

  engine::Quaternion rotation;
  Vector3 direction;
  if (TrainSelection) {
    // Clamping the stored yaw itself means dragging past a limit builds up nothing to undo.
    x = ClampAngle(x, -15.0f, 65.0f);
    rotation = engine::Euler(0.0f, x, 0.0f);
    direction = engine::Vec3::back;
  } else {
    rotation = engine::Euler(y, x, 0.0f);
    direction = engine::Vec3::forward;
  }
  engine::Transform* self = transform();
  self->SetLocalPosition(rotation * (direction * distance) + target->localPosition());
  // Comes after the move, since the direction is measured from the camera's new position.
  self->SetRotation(engine::LookRotation(target->position() - self->position()));
}

}  // namespace ride
