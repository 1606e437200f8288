#include "menus/localization/ui_text_observer_3d.h"

namespace menus {

void UITextObserver3D::OnLanguageChanged(const std::string& value) {
  if (textHolder) textHolder->text = value;
}

}  // namespace menus
