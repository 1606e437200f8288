/*
 * Updates the label through TextOrBuilt; its single text uses slot 0.
 */
#include "menus/localization/ui_text_observer.h"

namespace menus {

void UITextObserver::OnLanguageChanged(const std::string& value) {
  if (textHolder) textHolder->text = TextOrBuilt(0, key, value, textHolder->text);
}

}  // namespace menus
