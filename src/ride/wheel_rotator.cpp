/*
 * Turns the wheels about their own axes, skipping empty entries.
 */
#include "ride/wheel_rotator.h"

namespace ride {

void WheelRotator::Update() {
  for (const auto& wheel : wheels) {
    if (wheel) wheel->Rotate(direction * speed, engine::Space::Self);
  }
}

}  // namespace ride
