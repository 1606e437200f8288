#pragma once
// Pictures named by interface images, loaded from the packed assets the first time they are drawn
// and kept for the engine's life. A name that does not load is remembered too, so a missing file
// costs one error line, not one a frame.

#include <map>
#include <memory>
#include <string>

#include "engine/render/texture.h"

namespace engine::ui {

class PictureCache {
 public:
  // Null when the picture cannot be had. Names are paths inside the assets folder; an absolute
  // path or one that climbs out with ".." is refused.
  std::shared_ptr<Texture> Get(const std::string& name);

 private:
  std::map<std::string, std::shared_ptr<Texture>> pictures_;
};

}  // namespace engine::ui
