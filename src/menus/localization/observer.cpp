/*
 * Ties registration to the enabled state and supplies the fallback for missing texts.
 */
#include "menus/localization/observer.h"

#include "menus/localization/language_handler.h"

namespace menus {

void Observer::OnEnable() { LanguageHandler::Register(this); }

void Observer::OnDisable() { LanguageHandler::Unregister(this); }

std::string Observer::TextOrBuilt(size_t slot, const std::string& textKey, const std::string& value,
                                  const std::string& shown) {
  if (built_.size() <= slot) built_.resize(slot + 1);
  // Captured once only: after "Play" was shown as "Spielen", a language lacking the key gets
  // "Play" back.
  if (!built_[slot]) built_[slot] = shown;
  if (!value.empty()) return value;
  LanguageHandler::ReportMissingText(textKey);
  return *built_[slot];
}

}  // namespace menus
