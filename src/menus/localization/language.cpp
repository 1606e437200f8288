/*
 * Keeps texts in a map; a missing key reads the same as a key stored with empty text.
 */
#include "menus/localization/language.h"

namespace menus::Localization {

std::string Language::ValueOfKey(const std::string& key) const {
  auto it = keyValuePair.find(key);
  return it == keyValuePair.end() ? std::string() : it->second;
}

void Language::SetKeyValue(const std::string& key, const std::string& value) { keyValuePair.emplace(key, value); }

}  // namespace menus::Localization
