/*
 * Turns the panel on when one is assigned and the hub finds levelNumber due.
 */
#include "framework/rate_pop_handler.h"

#include "framework/plugin_manager.h"

namespace framework {

void RatePopHandler::ShowRatePopUp(int levelNumber) {
  if (RatePopObj && PluginManager::RatePromptDue(levelNumber)) RatePopObj->SetActive(true);
}

}  // namespace framework
