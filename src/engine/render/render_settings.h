#pragma once
// Scene-wide lighting and atmosphere, set by each scene as it is built.

#include "engine/render/color.h"

namespace engine {

struct RenderSettings {
  // Light that reaches every surface, added to the directional and dynamic lights.
  Color ambientLight{0.38f, 0.40f, 0.46f, 1.0f};
  // Linear distance fog from the camera: none before the start distance, full fog colour at the end.
  // Quality levels without fog ignore it. When a quality level's draw distance ends before the
  // fog does, the fog is pulled in with it so distant objects fade instead of popping off.
  bool fog = false;
  Color fogColor{0.75f, 0.80f, 0.86f, 1.0f};
  float fogStartDistance = 50.0f;
  float fogEndDistance = 400.0f;
  // How dark the middle of a contact shadow is, 0..1.
  float contactShadowStrength = 0.55f;
};

}  // namespace engine
