#pragma once
// A light placed in the scene or in a parent: the showroom's lamps, a vehicle's head lamp beam.

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/light.h"

namespace content {

struct LampSpec {
  engine::LightType type = engine::LightType::Point;
  engine::Vector3 at{0.0f};
  // Local Euler angles in degrees; a spot light shines along the object's forward.
  engine::Vector3 aim{0.0f};
  engine::Color color{1.0f};
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;
};

engine::Light* AddLamp(const std::string& name, engine::Transform* parent, const LampSpec& lamp);

}  // namespace content
