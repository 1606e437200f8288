/*
 * Shapes each service's calls into a JSON object and hands it to that service's own journal, which
 * does the batching and writing. The JSON library keeps object keys sorted, so a line's keys come
 * out alphabetically, not in the order written here.
 */
#include "platform/analytics_services.h"

#include "engine/core/log.h"

namespace platform {
namespace {

// No folder gives no path, which puts the journal in its memory-only mode.
std::optional<std::filesystem::path> FileIn(const std::optional<std::filesystem::path>& dataDir, const char* name) {
  if (!dataDir) return std::nullopt;
  return *dataDir / name;
}

}  // namespace

CrashReportService::CrashReportService(const std::optional<std::filesystem::path>& dataDir)
    : journal_(FileIn(dataDir, kFileName)) {}

void CrashReportService::LogCustomEvent(const std::string& name, const std::map<std::string, std::string>& attributes) {
  journal_.Append({{"event", name}, {"attributes", attributes}});
}

SocialAppEventsService::SocialAppEventsService(const std::optional<std::filesystem::path>& dataDir)
    : journal_(FileIn(dataDir, kFileName)) {}

void SocialAppEventsService::LogAppEvent(const std::string& name, double valueToSum,
                                         const std::map<std::string, int>& parameters) {
  journal_.Append({{"event", name}, {"valueToSum", valueToSum}, {"parameters", parameters}});
}

EngineAnalyticsService::EngineAnalyticsService(const std::optional<std::filesystem::path>& dataDir)
    : journal_(FileIn(dataDir, kFileName)) {}

void EngineAnalyticsService::CustomEvent(const std::string& name, const std::map<std::string, int>& parameters) {
  journal_.Append({{"event", name}, {"parameters", parameters}});
}

GameAnalyticsService::GameAnalyticsService(const std::optional<std::filesystem::path>& dataDir)
    : journal_(FileIn(dataDir, kFileName)) {}

void GameAnalyticsService::AddDesignEvent(const std::string& eventId, std::optional<float> value) {
  // Refused before the journal is reached, so a dropped event is missing from recorded() as well
  // as from the file.
  if (!initialized_) {
    engine::Log::Error("Design event " + eventId + " dropped: game analytics not started");
    return;
  }
  nlohmann::json event = {{"eventId", eventId}};
  // Without a value the key is left out, not written as null or 0, so a reader can tell "no value"
  // from a real 0.
  if (value) event["value"] = *value;
  journal_.Append(event);
}

}  // namespace platform
