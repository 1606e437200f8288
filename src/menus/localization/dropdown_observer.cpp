/*
 * Translates each option by its own key, ignoring the passed text, then refreshes the dropdown so
 * the chosen option shows its new wording.
 */
#include "menus/localization/dropdown_observer.h"

#include "menus/localization/language_handler.h"

namespace menus {

void DropdownObserver::OnLanguageChanged(const std::string&) {
  if (!dropdown) return;
  for (size_t i = 0; i < optionKeys.size() && i < dropdown->options.size(); ++i) {
    dropdown->options[i] =
        TextOrBuilt(i, optionKeys[i], LanguageHandler::GetCurrentLanguageText(optionKeys[i]), dropdown->options[i]);
  }
  dropdown->RefreshShownValue();
}

}  // namespace menus
