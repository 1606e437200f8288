/*
 * Wraps and limits an angle: between -80 and 80, 400 gives 40 and 300 gives 80.
 */
#include "ride/clamp_angle.h"

#include "engine/core/math.h"

namespace ride {

float ClampAngle(float angle, float min, float max) {
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return engine::Mathf::Clamp(angle, min, max);
}

}  // namespace ride
