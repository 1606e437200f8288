#include "menus/localization/text_observer.h"

namespace menus {

void TextObserver::OnLanguageChanged(const std::string& value) {
  if (textHolder) textHolder->text = value;
}

}  // namespace menus
