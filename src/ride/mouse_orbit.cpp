#include "ride/mouse_orbit.h"

#include "engine/core/math.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "ride/clamp_angle.h"

namespace ride {

using engine::Input;

void MouseOrbit::SetCanDrag(bool state) { canDrag = state; }

void MouseOrbit::Start() {
  const engine::Vector3 angles = transform()->eulerAngles();
  x = angles.y;
  // Signed, so a camera tilted slightly up starts there instead of at the upper limit.
  y = engine::Mathf::DeltaAngle(0.0f, angles.x);
  if (auto* body = GetComponent<engine::Rigidbody>()) {
    body->SetConstraints(body->constraints() | engine::RigidbodyConstraints::FreezeRotation);
  }
}

void MouseOrbit::LateUpdate() {
  if (target) {
    if (!AutoRotate && canDrag) {
      x += Input::GetAxis("Mouse X") * xSpeed * 0.02f;
      y -= Input::GetAxis("Mouse Y") * ySpeed * 0.02f;
    }
    y = ClampAngle(y, yMinLimit, yMaxLimit);
    const engine::Quaternion rotation = engine::Euler(y, x, 0.0f);
    transform()->SetRotation(rotation);
    transform()->SetPosition(rotation * engine::Vector3(0.0f, 0.0f, -distance) + target->position());
  }
  // Degrees per frame, not per second: the screens were tuned in frames.
  if (!canDrag || AutoRotate) x += rotatespeed;
}

}  // namespace ride
