#pragma once
// Colours are red, green, blue and alpha, each 0..1, as display values (no gamma conversion).

#include "engine/core/math.h"

namespace engine {

using Color = Vector4;

}  // namespace engine
