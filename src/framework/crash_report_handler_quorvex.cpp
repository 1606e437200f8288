#include "framework/crash_report_handler_quorvex.h"

#include "engine/core/application.h"

namespace framework {

platform::CrashReportService& CrashReportHandler_Quorvex::Service() {
  if (!service) service = std::make_shared<platform::CrashReportService>(engine::Application::persistentDataPath());
  return *service;
}

void CrashReportHandler_Quorvex::TrackCustomEvent(const std::string& eventName) {
  Service().LogCustomEvent(eventName, {{kPlaceholder, kPlaceholder}});
}

void CrashReportHandler_Quorvex::TrackCustomEvent(const std::string& eventName, int levelNo) {
  Service().LogCustomEvent(eventName, {{eventName, std::to_string(levelNo)}});
}

}  // namespace framework
