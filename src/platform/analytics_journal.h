#pragma once
// The file an analytics service writes what it receives to: one JSON line per event in the data
// folder. Each line goes out in one write to a file opened for appending, so earlier lines are never
// rewritten and a kill can cost at most the line being written. A torn last line left by such a
// kill is closed off on the next append, with one log line, so it damages nothing after it.
//
// Without a file (the recording mode of tests) the lines are only kept in memory.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class AnalyticsJournal {
 public:
  explicit AnalyticsJournal(std::optional<std::filesystem::path> file);

  void Append(const nlohmann::json& event);

  // Every event appended in this run, oldest first.
  const std::vector<nlohmann::json>& recorded() const { return recorded_; }

 private:
  bool EndsTorn() const;

  std::optional<std::filesystem::path> file_;
  bool checkedTail_ = false;
  std::vector<nlohmann::json> recorded_;
};

}  // namespace platform
