#pragma once
// The diagnostic log: information and error lines to stderr and to a file in the data folder.
// Extra sinks (the test world's capture) receive every line whatever the stderr threshold.

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Error = 2, None = 3 };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Debug(std::string_view text);
  static void Info(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Lines below this level are not printed to stderr (the file and sinks still get them).
  static void SetStderrLevel(LogLevel level);
  static LogLevel StderrLevel();
  // Opens (appending) the log file; an empty path closes it. A file that cannot be opened or
  // written is said once on stderr, whatever the threshold, and the log goes on without it.
  static void SetFile(const std::filesystem::path& file);

  using Sink = std::function<void(const LogLine&)>;
  // Returns an id for RemoveSink. Sinks may be called from any thread.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);

  // "info", "error", "debug", "none"; false when the name is unknown.
  static bool ParseLevel(std::string_view name, LogLevel& out);
};

}  // namespace engine
