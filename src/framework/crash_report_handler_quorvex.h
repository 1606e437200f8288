#pragma once
// Page events as the crash-report service's custom events; attribute values are text there.

#include <memory>
#include <string>

#include "framework/handler_instance.h"
#include "platform/analytics_services.h"

namespace framework {

class CrashReportHandler_Quorvex : public HandlerInstance<CrashReportHandler_Quorvex> {
 public:
  // The attribute key and value of an event without a level: the service wants one attribute.
  static constexpr const char* kPlaceholder = "reached";

  // Writes to the data folder unless a test set it before the first event.
  std::shared_ptr<platform::CrashReportService> service;

  void TrackCustomEvent(const std::string& eventName);
  void TrackCustomEvent(const std::string& eventName, int levelNo);

 private:
  platform::CrashReportService& Service();
};

}  // namespace framework
