/*
 * Updates the sign's text mesh, falling back to its built text.
 */
#include "menus/localization/ui_text_observer_3d.h"

namespace menus {

void UITextObserver3D::OnLanguageChanged(const std::string& value) {
  if (textHolder) textHolder->text = TextOrBuilt(0, key, value, textHolder->text);
}

}  // namespace menus
