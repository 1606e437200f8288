#pragma once
// A copy of a scene part made at run time takes the lighting of the original: renderer i under this
// object gets the tint of renderer i under every LightmapBase with the same id, both counted in
// hierarchy order. The tint is this renderer's stand-in for a baked light map.

#include <vector>

#include "engine/core/component.h"
#include "menus/lightmap_base.h"

namespace menus {

class LightmapPrefab : public engine::Component {
 public:
  std::vector<engine::Ref<LightmapBase>> targetLightmaps;
  int lightmapID = 0;

  void UpdateLightmap();

  void Start() override;
};

}  // namespace menus
