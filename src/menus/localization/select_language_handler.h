#pragma once
// The language dropdown: one option per language column, in column order, so an option's index is
// the language index. Each language is listed by its own name (its "LANGUAGE_NAME" text: Deutsch,
// Español), or by the column's name when it has none.

#include "engine/ui/dropdown.h"

namespace menus {

class SelectLanguageHandler : public engine::Component {
 public:
  engine::Ref<engine::ui::Dropdown> dropDownListMultiLanguage;

  // Chooses the language of the dropdown's chosen option, by that language's column name.
  void SelectLanguage();

  void Awake() override;

  static constexpr const char* kOwnNameKey = "LANGUAGE_NAME";
};

}  // namespace menus
