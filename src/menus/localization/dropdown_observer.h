#pragma once
// A dropdown whose options are words: one key per option, in option order. Its own `key` is unused.

#include <string>
#include <vector>

#include "engine/ui/dropdown.h"
#include "menus/localization/observer.h"

namespace menus {

class DropdownObserver : public Observer {
 public:
  engine::Ref<engine::ui::Dropdown> dropdown;
  std::vector<std::string> optionKeys;

  void OnLanguageChanged(const std::string& value) override;
};

}  // namespace menus
