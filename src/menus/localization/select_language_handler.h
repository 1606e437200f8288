#pragma once
// The language dropdown: its options are the resource's language names in column order, so the
// chosen row's caption names the language and its index is the language index.

#include "engine/ui/dropdown.h"

namespace menus {

class SelectLanguageHandler : public engine::Component {
 public:
  engine::Ref<engine::ui::Dropdown> dropDownListMultiLanguage;

  // Chooses the language the dropdown's caption names.
  void SelectLanguage();

  void Awake() override;
};

}  // namespace menus
