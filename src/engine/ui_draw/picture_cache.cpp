/*
 * Looks pictures up by name and stores every outcome, null included, so a name is resolved once.
 */
#include "engine/ui_draw/picture_cache.h"

#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/render/image_io.h"

namespace engine::ui {
namespace {

bool StaysInsideAssets(const std::filesystem::path& name) {
  // The root name test catches Windows names such as "C:x", which are not absolute yet would
  // replace the assets folder when joined to it.
  if (name.empty() || name.is_absolute() || name.has_root_name()) return false;
  for (const auto& part : name) {
    // Refuses "a/../b" too, though it ends up inside.
    if (part == "..") return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<Texture> PictureCache::Get(const std::string& name) {
  if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
  std::shared_ptr<Texture> picture;
  const std::filesystem::path path(name);
  if (!StaysInsideAssets(path)) {
    Log::Error("Image: the picture '" + name + "' was refused; pictures are named by their path inside the assets");
  } else {
    picture = LoadImage(Application::assetsPath() / path);
  }
  pictures_.emplace(name, picture);
  return picture;
}

}  // namespace engine::ui
