#pragma once
// The last word of a run that dies: an unhandled exception or a fatal signal (segmentation fault,
// bus error, illegal instruction, arithmetic fault, abort) is written as one JSON line, with the
// last log lines, to the report file its receiver named, and a short summary to a marker file
// that the next start reads. Then the process ends as it would have.
//
// The signal path does only what a signal handler may: no allocation, no locks, no stdio; the
// paths are fixed when they are set, and the last log lines sit in fixed buffers. Install once
// per process; SetReport may be called again (a new data folder) and Clear stops reporting.

#include <filesystem>
#include <string>

namespace engine {

class FatalErrorHook {
 public:
  // Takes over the terminate handler and the fatal signals, and starts keeping the last log lines.
  static void Install();
  // Where the record goes: `record` (appended: {"event": eventName, "attributes": {...}}) and
  // `marker` (replaced by a one-line summary).
  static void SetReport(const std::filesystem::path& record, const std::filesystem::path& marker,
                        const std::string& eventName);
  static void Clear();
  static bool installed();

  static constexpr int kLogLines = 12;
};

}  // namespace engine
