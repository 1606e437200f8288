#pragma once
// 3D text in the world. It shows its key's text in the current language.

#include "engine/text/text_mesh.h"
#include "menus/localization/observer.h"

namespace menus {

class TextObserver : public Observer {
 public:
  engine::Ref<engine::TextMesh> textHolder;

  void OnLanguageChanged(const std::string& value) override;
};

}  // namespace menus
