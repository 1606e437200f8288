#include "menus/localization/select_language_handler.h"

#include "menus/pref_keys.h"
#include "menus/localization/language_handler.h"
#include "menus/localization/text_reader.h"

namespace menus {

void SelectLanguageHandler::Awake() {
  engine::ui::Dropdown* dropdown = dropDownListMultiLanguage.get();
  if (!dropdown) return;
  if (dropdown->options.empty() && Localization::TextReader::Instance) {
    for (const auto& language : Localization::TextReader::Instance->allLanguages) {
      const std::string own = language.ValueOfKey(kOwnNameKey);
      dropdown->options.push_back(own.empty() ? language.name : own);
    }
  }
  // Without notifying: showing the choice must not store one (the device language is tried again
  // at the next start until the player picks).
  dropdown->SetValueWithoutNotify(keys::LanguageIndex.Get());
}

void SelectLanguageHandler::SelectLanguage() {
  engine::ui::Dropdown* dropdown = dropDownListMultiLanguage.get();
  LanguageHandler* handler = LanguageHandler::instance();
  if (!dropdown || !handler) return;
  // The options are the languages' own names, not the column names a choice by name matches.
  const Localization::TextReader* reader = Localization::TextReader::Instance.get();
  const size_t chosen = static_cast<size_t>(dropdown->value());
  if (reader && chosen < reader->allLanguages.size()) {
    handler->SetLanguageIndex(reader->allLanguages[chosen].name);
  } else if (dropdown->captionText) {
    handler->SetLanguageIndex(dropdown->captionText->text);
  }
}

}  // namespace menus
