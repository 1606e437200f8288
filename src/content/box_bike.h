#pragma once
// The bike built from primitives out of the tuning table's measurements alone: what rides when a
// bike's model file is missing or damaged.

#include "content/bike_model.h"
#include "content/bike_tuning.h"

namespace content {

BikeParts BuildBoxParts(const BikeTuning& tuning, engine::Transform* carBody);

}  // namespace content
