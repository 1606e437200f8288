/*
 * Passes page events to one service object, made over the data folder on first use unless one was
 * set.
 */
#include "framework/engine_analytics_handler_quorvex.h"

#include "engine/core/application.h"

namespace framework {

platform::EngineAnalyticsService& EngineAnalyticsHandler_Quorvex::Service() {
  if (!service) service = std::make_shared<platform::EngineAnalyticsService>(engine::Application::persistentDataPath());
  return *service;
}

void EngineAnalyticsHandler_Quorvex::TrackEvent(const std::string& eventName) { Service().CustomEvent(eventName, {}); }

void EngineAnalyticsHandler_Quorvex::TrackEvent(const std::string& eventName, int levelNo) {
  // The parameter is named after the event: "Level_Completed" at level 4 carries Level_Completed =
  // 4.
  Service().CustomEvent(eventName, {{eventName, levelNo}});
}

}  // namespace framework
