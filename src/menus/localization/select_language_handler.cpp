#include "menus/localization/select_language_handler.h"

#include "menus/pref_keys.h"
#include "menus/localization/language_handler.h"
#include "menus/localization/text_reader.h"

namespace menus {

void SelectLanguageHandler::Awake() {
  engine::ui::Dropdown* dropdown = dropDownListMultiLanguage.get();
  if (!dropdown) return;
  if (dropdown->options.empty() && Localization::TextReader::Instance) {
    for (const auto& language : Localization::TextReader::Instance->allLanguages) dropdown->options.push_back(language.name);
  }
  // Without notifying: showing the choice must not store one (the device language is tried again
  // at the next start until the player picks).
  dropdown->SetValueWithoutNotify(keys::LanguageIndex.Get());
}

void SelectLanguageHandler::SelectLanguage() {
  engine::ui::Dropdown* dropdown = dropDownListMultiLanguage.get();
  LanguageHandler* handler = LanguageHandler::instance();
  if (!dropdown || !handler) return;
  if (dropdown->captionText) {
    handler->SetLanguageIndex(dropdown->captionText->text);
  } else if (!dropdown->options.empty()) {
    handler->SetLanguageIndex(dropdown->options[static_cast<size_t>(dropdown->value())]);
  }
}

}  // namespace menus
