#include "menus/localization/observer.h"

#include "menus/localization/language_handler.h"

namespace menus {

void Observer::OnEnable() { LanguageHandler::Register(this); }

void Observer::OnDisable() { LanguageHandler::Unregister(this); }

}  // namespace menus
