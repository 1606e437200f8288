#pragma once
// The star-rating panel of a scene, hidden until the rate prompt shows it, and its handler.

#include "engine/core/transform.h"

namespace content {

// Builds the panel under `canvas` (last, so it draws over the screens before it) and the
// "RatePopHandler" object that shows it.
void BuildRatePanel(engine::Transform* canvas);

}  // namespace content
