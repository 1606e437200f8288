#pragma once
// Page events as the crash-report service's custom events; attribute values are text there. It
// also receives the engine's fatal-error hook: a run that dies of an unhandled exception or a
// fatal signal leaves a "Fatal_Error" event with the last log lines in the service's file, and the
// next start says so once in the log.

#include <memory>
#include <string>

#include "framework/handler_instance.h"
#include "platform/analytics_services.h"

namespace framework {

class CrashReportHandler_Quorvex : public HandlerInstance<CrashReportHandler_Quorvex> {
 public:
  // The attribute key and value of an event without a level: the service wants one attribute.
  static constexpr const char* kPlaceholder = "reached";
  static constexpr const char* kFatalEvent = "Fatal_Error";
  // The summary of the last fatal error, until the next start has said it.
  static constexpr const char* kFatalMarker = "fatal-error.txt";

  // Writes to the data folder unless a test set it before the first event.
  std::shared_ptr<platform::CrashReportService> service;

  void TrackCustomEvent(const std::string& eventName);
  void TrackCustomEvent(const std::string& eventName, int levelNo);

  void Awake() override;
  void OnDestroy() override;

 private:
  platform::CrashReportService& Service();
};

}  // namespace framework
