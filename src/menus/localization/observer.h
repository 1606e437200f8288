#pragma once
// A translated text or picture: it holds the key of its text and is told the text of the current
// language while it is enabled. Screen builders add one of the kinds to each label they build.

#include <string>

#include "engine/core/component.h"

namespace menus {

class Observer : public engine::Component {
 public:
  std::string key;

  virtual void OnLanguageChanged(const std::string& value) = 0;

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace menus
