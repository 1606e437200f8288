/*
 * Writes the translation, or the built text, into the text mesh.
 */
#include "menus/localization/text_observer.h"

namespace menus {

void TextObserver::OnLanguageChanged(const std::string& value) {
  if (textHolder) textHolder->text = TextOrBuilt(0, key, value, textHolder->text);
}

}  // namespace menus
