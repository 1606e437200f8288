/*
 * Passes the configured page to the plugin manager at start, or does nothing without one.
 */
#include "menus/page_reporter.h"

#include "framework/plugin_manager.h"

namespace menus {

void PageReporter::Start() {
  if (framework::PluginManager::Instance) framework::PluginManager::Instance->SetReachedPage(page);
}

}  // namespace menus
