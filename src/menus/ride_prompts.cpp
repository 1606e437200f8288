/*
 * Raises the stored ride count each time the object is enabled, then hands that count to the
 * rating and share prompts.
 */
#include "menus/ride_prompts.h"

#include "framework/plugin_manager.h"
#include "framework/rate_pop_handler.h"
#include "menus/pref_keys.h"

namespace menus {

void RidePrompts::OnEnable() {
  // Stored before any prompt, so rides count even without the framework. The first ride reads 0
  // and asks with 1.
  const int finished = keys::RidesFinished.Get() + 1;
  keys::RidesFinished.Set(finished);
  if (framework::RatePopHandler::Instance) {
    framework::RatePopHandler::Instance->ShowRatePopUp(finished);
  } else if (framework::PluginManager::Instance) {
    framework::PluginManager::Instance->ShowRatePopUp(finished);
  }
  if (framework::PluginManager::Instance) framework::PluginManager::Instance->ShowSharePopUp(finished);
}

}  // namespace menus
