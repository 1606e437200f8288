#pragma once
// An interface picture with words in it: one picture per language, in the resource's column order.

#include <vector>

#include "engine/ui/image.h"
#include "menus/localization/observer.h"

namespace menus {

class ImageObserver : public Observer {
 public:
  engine::Ref<engine::ui::Image> targetImg;
  std::vector<engine::ui::Sprite> sourceSprites;

  void OnLanguageChanged(const std::string& value) override;
};

}  // namespace menus
