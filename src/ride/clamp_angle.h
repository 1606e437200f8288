#pragma once
// The angle rule the menu cameras share: one turn of wrap at most, then the limits.

namespace ride {

// Adds 360 below -360, then takes 360 off above 360, then clamps to [min, max].
float ClampAngle(float angle, float min, float max);

}  // namespace ride
