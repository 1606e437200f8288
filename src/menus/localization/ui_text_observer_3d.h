#pragma once
// 3D text placed with the interface (a showroom sign). It shows its key's text in the current language.

#include "engine/text/text_mesh.h"
#include "menus/localization/observer.h"

namespace menus {

class UITextObserver3D : public Observer {
 public:
  engine::Ref<engine::TextMesh> textHolder;

  void OnLanguageChanged(const std::string& value) override;
};

}  // namespace menus
