#pragma once
// The analytics services behind AnalyticsHandler_Quorvex, one sink each. Their sandboxes arrive with
// the analytics fan-out; the sinks sit on the hub's object from the start so every Instance exists.

#include "engine/core/component.h"
#include "framework/handler_instance.h"

namespace framework {

class CrashReportHandler_Quorvex : public HandlerInstance<CrashReportHandler_Quorvex> {};

class GameEventsHandler_Quorvex : public HandlerInstance<GameEventsHandler_Quorvex> {};

// Publishes itself when it starts rather than when it is created.
class EngineAnalyticsHandler_Quorvex : public engine::Component {
 public:
  static inline engine::Ref<EngineAnalyticsHandler_Quorvex> Instance;
  void Start() override { Instance = this; }
  void OnDestroy() override {
    if (Instance.get() == this) Instance = nullptr;
  }
};

}  // namespace framework
