#pragma once
// One language's texts, by key, as read from the translation resource.

#include <map>
#include <string>

namespace menus::Localization {

class Language {
 public:
  // Upper case, trimmed: what the language dropdown shows and the device language is matched against.
  std::string name;
  std::map<std::string, std::string> keyValuePair;

  // "" when the language has no such key.
  std::string ValueOfKey(const std::string& key) const;
  // The first text given for a key is the one kept.
  void SetKeyValue(const std::string& key, const std::string& value);
};

}  // namespace menus::Localization
