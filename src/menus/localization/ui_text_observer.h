#pragma once
// An interface label. It shows its key's text in the current language.

#include "engine/ui/text.h"
#include "menus/localization/observer.h"

namespace menus {

class UITextObserver : public Observer {
 public:
  engine::Ref<engine::ui::Text> textHolder;

  void OnLanguageChanged(const std::string& value) override;
};

}  // namespace menus
