/*
 * Writes page events to the crash-report service and arms the fatal-error hook for the component's
 * lifetime. Awake first reports and removes the marker a failed run left, then hands the hook that
 * same path for this run. The service object is made on the first event if none was set.
 */
#include "framework/crash_report_handler_quorvex.h"

#include <filesystem>

#include "engine/core/application.h"
#include "engine/core/fatal_error_hook.h"
#include "engine/core/log.h"
#include "engine/store/atomic_file.h"

namespace framework {

void CrashReportHandler_Quorvex::Awake() {
  HandlerInstance::Awake();
  const std::filesystem::path dir = engine::Application::persistentDataPath();
  const std::filesystem::path marker = dir / kFatalMarker;
  // The error-code overloads report a file-system failure here instead of throwing, so a bad data
  // folder does not stop the start-up.
  std::error_code ec;
  if (std::filesystem::exists(marker, ec)) {
    std::string summary, error;
    engine::ReadWholeFile(marker, summary, 16384, &error);
    while (!summary.empty() && summary.back() == '\n') summary.pop_back();
    engine::Log::Error("The last run ended in a fatal error (" + summary + "); its report is in " +
                       platform::CrashReportService::kFileName);
    std::filesystem::remove(marker, ec);
  }
  engine::FatalErrorHook::SetReport(dir / platform::CrashReportService::kFileName, marker, kFatalEvent);
}

void CrashReportHandler_Quorvex::OnDestroy() {
  engine::FatalErrorHook::Clear();
  HandlerInstance::OnDestroy();
}

platform::CrashReportService& CrashReportHandler_Quorvex::Service() {
  if (!service) service = std::make_shared<platform::CrashReportService>(engine::Application::persistentDataPath());
  return *service;
}

void CrashReportHandler_Quorvex::TrackCustomEvent(const std::string& eventName) {
  Service().LogCustomEvent(eventName, {{kPlaceholder, kPlaceholder}});
}

void CrashReportHandler_Quorvex::TrackCustomEvent(const std::string& eventName, int levelNo) {
  // The event's own name is the attribute key: "Level_Failed" at level 7 carries Level_Failed =
  // "7".
  Service().LogCustomEvent(eventName, {{eventName, std::to_string(levelNo)}});
}

}  // namespace framework
