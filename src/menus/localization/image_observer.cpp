/*
 * Shows the sprite at the stored language index, ignoring the passed text; without one the picture
 * stays.
 */
#include "menus/localization/image_observer.h"

#include "menus/localization/picture_index.h"

namespace menus {

void ImageObserver::OnLanguageChanged(const std::string&) {
  if (!targetImg) return;
  if (auto index = PictureIndex(sourceSprites.size())) targetImg->sprite = sourceSprites[*index];
}

}  // namespace menus
