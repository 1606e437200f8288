/*
 * Checks the stored language index against the picture count: with 3 pictures, 2 is returned,
 * while 3 or -1 logs an error and yields nothing.
 */
#include "menus/localization/picture_index.h"

#include "engine/core/log.h"
#include "menus/pref_keys.h"

namespace menus {

std::optional<size_t> PictureIndex(size_t pictures) {
  const int index = keys::LanguageIndex.Get();
  if (index < 0 || static_cast<size_t>(index) >= pictures) {
    engine::Log::Error("Localization: a picture has no version for language " + std::to_string(index) +
                       "; it keeps the one it shows");
    return std::nullopt;
  }
  return static_cast<size_t>(index);
}

}  // namespace menus
