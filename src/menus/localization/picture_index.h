#pragma once
// Which of a picture observer's per-language pictures to show.

#include <cstddef>
#include <optional>

namespace menus {

// The current language index, or nothing when the observer has no picture for it.
std::optional<size_t> PictureIndex(size_t pictures);

}  // namespace menus
