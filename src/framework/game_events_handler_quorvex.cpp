/*
 * Passes page events to one service object, made at Start or at the first event, whichever comes
 * first, unless one was set.
 */
#include "framework/game_events_handler_quorvex.h"

#include "engine/core/application.h"

namespace framework {

platform::GameAnalyticsService& GameEventsHandler_Quorvex::Service() {
  if (!service) service = std::make_shared<platform::GameAnalyticsService>(engine::Application::persistentDataPath());
  return *service;
}

void GameEventsHandler_Quorvex::TrackCustomEvent(const std::string& eventName) {
  // No value at all, which keeps this apart from an event at level 0.
  Service().AddDesignEvent(eventName, std::nullopt);
}

void GameEventsHandler_Quorvex::TrackCustomEvent(const std::string& eventName, int levelNo) {
  Service().AddDesignEvent(eventName, static_cast<float>(levelNo));
}

}  // namespace framework
