/*
 * Copies the tints of scene parts with a matching id onto this object's renderers, once at Start
 * and again whenever UpdateLightmap is called, which looks the parts up afresh.
 */
#include "menus/lightmap_prefab.h"

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"

namespace menus {

void LightmapPrefab::Start() { UpdateLightmap(); }

void LightmapPrefab::UpdateLightmap() {
  targetLightmaps.clear();
  for (LightmapBase* base : engine::FindObjectsOfType<LightmapBase>()) targetLightmaps.emplace_back(base);
  const std::vector<engine::MeshRenderer*> mine = GetComponentsInChildren<engine::MeshRenderer>(true);
  for (const engine::Ref<LightmapBase>& base : targetLightmaps) {
    if (!base || base->lightmapId != lightmapID) continue;
    const std::vector<engine::MeshRenderer*> theirs = base->GetComponentsInChildren<engine::MeshRenderer>(true);
    if (mine.size() < theirs.size()) {
      // Copying past the end would pair the wrong parts; the first ones still match.
      engine::Log::Error("LightmapPrefab: " + name() + " has " + std::to_string(mine.size()) + " renderers, " +
                         base->name() + " has " + std::to_string(theirs.size()) + "; only the first ones take its lighting");
    }
    // Stops at the shorter list: with 5 renderers here and 3 there, the last two keep their
    // colour. When several bases share the id, the later one overwrites.
    for (size_t i = 0; i < theirs.size() && i < mine.size(); ++i) mine[i]->color = theirs[i]->color;
  }
}

}  // namespace menus
