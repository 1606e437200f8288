/*
 * Swaps the mesh's material for the one at the stored language index, ignoring the passed text.
 */
#include "menus/localization/spritee_observer.h"

#include "menus/localization/picture_index.h"

namespace menus {

void SpriteeObserver::OnLanguageChanged(const std::string&) {
  if (!targetImg) return;
  if (auto index = PictureIndex(sourceSprites.size())) targetImg->SetMaterial(sourceSprites[*index]);
}

}  // namespace menus
