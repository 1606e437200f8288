#pragma once
// The file an analytics service writes what it receives to: one JSON line per event in the data
// folder. Like the services' SDKs on a phone, events wait in memory and go to the file in batches:
// once kBatchEvents are waiting, once the oldest has waited kBatchSeconds, and whenever the game
// is paused or quits (and when the service goes). A batch goes out in one write to a file opened
// for appending, so earlier lines are never rewritten and a kill costs at most the waiting batch
// and a torn last line. Such a torn line is closed off on the next write, with one log line, so it
// damages nothing after it.
//
// Without a file (the recording mode of tests) the lines are only kept in memory. Main thread only.

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class AnalyticsJournal {
 public:
  static constexpr size_t kBatchEvents = 20;
  static constexpr double kBatchSeconds = 30.0;  // of the engine's real time

  explicit AnalyticsJournal(std::optional<std::filesystem::path> file);
  ~AnalyticsJournal();
  AnalyticsJournal(const AnalyticsJournal&) = delete;
  AnalyticsJournal& operator=(const AnalyticsJournal&) = delete;

  void Append(const nlohmann::json& event);
  // Writes the waiting events now.
  void Flush();
  // Every journal's waiting events, as on pause and quit.
  static void FlushAll();

  // Every event appended in this run, oldest first, whether written yet or not.
  const std::vector<nlohmann::json>& recorded() const { return recorded_; }
  size_t waiting() const { return waitingEvents_; }

 private:
  class Flusher;
  bool EndsTorn() const;
  void FlushIfDue(double now);
  // Joins the running engine's flusher, so frames, pause and quit flush this journal.
  static void JoinEngine();

  std::optional<std::filesystem::path> file_;
  bool checkedTail_ = false;
  std::vector<nlohmann::json> recorded_;
  std::string waiting_;
  size_t waitingEvents_ = 0;
  double oldestWaiting_ = 0.0;
};

}  // namespace platform
