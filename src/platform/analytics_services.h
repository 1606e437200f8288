#pragma once
// The desktop's stand-ins for the four analytics services a phone build reports to. Each writes
// what it receives, with its own value types, as one JSON line per event to its own file in the
// data folder. Only event names and values are written: no key or identifier of a service.
//
// Built with a folder they write there; built without one (tests) they only record.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/analytics_journal.h"

namespace platform {

// Custom events with text attributes.
class CrashReportService {
 public:
  static constexpr const char* kFileName = "analytics-crash-report.jsonl";
  explicit CrashReportService(const std::optional<std::filesystem::path>& dataDir);
  void LogCustomEvent(const std::string& name, const std::map<std::string, std::string>& attributes);
  const AnalyticsJournal& journal() const { return journal_; }

 private:
  AnalyticsJournal journal_;
};

// The social network's application events: a name, a value to sum and integer parameters.
class SocialAppEventsService {
 public:
  static constexpr const char* kFileName = "analytics-social-events.jsonl";
  explicit SocialAppEventsService(const std::optional<std::filesystem::path>& dataDir);
  void LogAppEvent(const std::string& name, double valueToSum, const std::map<std::string, int>& parameters);
  const AnalyticsJournal& journal() const { return journal_; }

 private:
  AnalyticsJournal journal_;
};

// The engine's analytics: custom events with integer parameters.
class EngineAnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics-engine.jsonl";
  explicit EngineAnalyticsService(const std::optional<std::filesystem::path>& dataDir);
  void CustomEvent(const std::string& name, const std::map<std::string, int>& parameters);
  const AnalyticsJournal& journal() const { return journal_; }

 private:
  AnalyticsJournal journal_;
};

// Design events with an optional float value. Events before Initialize are dropped with a log
// line, as the phone's SDK refuses them.
class GameAnalyticsService {
 public:
  static constexpr const char* kFileName = "analytics-game-events.jsonl";
  explicit GameAnalyticsService(const std::optional<std::filesystem::path>& dataDir);
  void Initialize() { initialized_ = true; }
  void AddDesignEvent(const std::string& eventId, std::optional<float> value);
  const AnalyticsJournal& journal() const { return journal_; }

 private:
  AnalyticsJournal journal_;
  bool initialized_ = false;
};

}  // namespace platform
