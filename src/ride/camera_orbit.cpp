/*
 * Turns two angles and a distance into a camera pose around target. Input changes xDeg, yDeg and
 * desiredDistance, the limits are applied, currentDistance eases after the wished distance, and
 * only then are rotation and position written.
 */
#include "ride/camera_orbit.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "ride/clamp_angle.h"

namespace ride {

using engine::Input;
using engine::Mathf;

void CameraOrbit::Start() {
  const engine::Vector3 angles = transform()->eulerAngles();
  xDeg = angles.y;
  // Signed, so a camera tilted slightly up starts there instead of at the upper limit.
  yDeg = Mathf::DeltaAngle(0.0f, angles.x);
  currentDistance = desiredDistance = correctedDistance = distance;
}

void CameraOrbit::LateUpdate() {
  if (!target) return;
  engine::Transform* self = transform();
  const float dt = engine::Time::deltaTime();

  if (Input::GetMouseButton(0)) {
    // A drag on a button or slider belongs to the interface, not to the camera.
    if (Input::IsPointerOverUi()) return;
    xDeg += Input::GetAxis("Mouse X") * xSpeed * 0.02f;
    yDeg -= Input::GetAxis("Mouse Y") * ySpeed * 0.02f;
  } else if (Input::GetAxis("Vertical") != 0.0f || Input::GetAxis("Horizontal") != 0.0f) {
    // Starts from the camera's present yaw and eases towards the target's own; a held mouse button
    // takes precedence over the keys.
    xDeg = Mathf::LerpAngle(self->eulerAngles().y, target->eulerAngles().y, rotationDampening * dt);
  }

  yDeg = ClampAngle(yDeg, static_cast<float>(yMinLimit), static_cast<float>(yMaxLimit));
  const engine::Quaternion rotation = engine::Euler(yDeg, xDeg, 0.0f);

  // The step grows with the distance: at 10, a wheel reading of 0.1 and dt 0.02 move it by 0.1 *
  // 0.02 * 40 * 10 = 0.8.
  desiredDistance -=
      Input::GetAxis("Mouse ScrollWheel") * dt * static_cast<float>(zoomRate) * std::fabs(desiredDistance);
  desiredDistance = Mathf::Clamp(desiredDistance, minDistance, maxDistance);
  correctedDistance = desiredDistance;
  currentDistance = Mathf::Lerp(currentDistance, correctedDistance, dt * zoomDampening);
  currentDistance = Mathf::Clamp(currentDistance, minDistance, maxDistance);

  self->SetRotation(rotation);
  // Subtracting a negative height raises the camera: with both angles 0 it sits currentDistance
  // back along forward and 1.7 up.
  self->SetPosition(target->position() -
                    (rotation * engine::Vec3::forward * currentDistance + engine::Vector3(0.0f, -targetHeight, 0.0f)));
}

}  // namespace ride
