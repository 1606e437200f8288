#pragma once
// Page events as the engine analytics' custom events, with the level as an integer parameter.

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "platform/analytics_services.h"

namespace framework {

// Publishes itself when it starts rather than when it is created.
class EngineAnalyticsHandler_Quorvex : public engine::Component {
 public:
  static inline engine::Ref<EngineAnalyticsHandler_Quorvex> Instance;

  // Writes to the data folder unless a test set it before the first event.
  std::shared_ptr<platform::EngineAnalyticsService> service;

  void Start() override { Instance = this; }
  void OnDestroy() override {
    if (Instance.get() == this) Instance = nullptr;
  }

  void TrackEvent(const std::string& eventName);
  void TrackEvent(const std::string& eventName, int levelNo);

 private:
  platform::EngineAnalyticsService& Service();
};

}  // namespace framework
