#pragma once
// A light. Directional lights shine along their object's forward from infinitely far away; the
// brightest enabled one lights the scene (together with the ambient colour and fog of the render
// settings). Point and spot lights reach `range` units; spot lights shine along forward in a cone
// of `spotAngle` degrees. The nearest few point and spot lights in view light each frame (how
// many depends on the quality level). Colour and intensity can change at any time.

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  Color color{1.0f};
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
