#pragma once
// Marks a scene part whose look was set by hand for its place (the tints of its renderers stand in
// for baked lighting, which the renderer does not have), so copies of that part made at run time
// can take the same look (LightmapPrefab).

#include "engine/core/component.h"

namespace menus {

class LightmapBase : public engine::Component {
 public:
  int lightmapId = 0;
};

}  // namespace menus
