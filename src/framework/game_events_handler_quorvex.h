#pragma once
// Page events as the game-analytics service's design events, with the level as a float value.
// The service is started when this component starts.

#include <memory>
#include <string>

#include "framework/handler_instance.h"
#include "platform/analytics_services.h"

namespace framework {

class GameEventsHandler_Quorvex : public HandlerInstance<GameEventsHandler_Quorvex> {
 public:
  // Writes to the data folder unless a test set it before the component started.
  std::shared_ptr<platform::GameAnalyticsService> service;

  void Start() override { Service().Initialize(); }

  void TrackCustomEvent(const std::string& eventName);
  void TrackCustomEvent(const std::string& eventName, int levelNo);

 private:
  platform::GameAnalyticsService& Service();
};

}  // namespace framework
