#pragma once
// A translated text or picture: it holds the key of its text and is told the text of the current
// language while it is enabled. Screen builders add one of the kinds to each label they build.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"

namespace menus {

class Observer : public engine::Component {
 public:
  std::string key;

  virtual void OnLanguageChanged(const std::string& value) = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // What a text shows: `value`, or, when the current language has no text for `textKey`, the text
  // `shown` held when this slot was first told (what the screen built it with), so that a key
  // missing from one language never blanks a label. `slot` tells a dropdown's options apart.
  std::string TextOrBuilt(size_t slot, const std::string& textKey, const std::string& value, const std::string& shown);

 private:
  std::vector<std::optional<std::string>> built_;
};

}  // namespace menus
