/*
 * Sends each line to stderr if it meets the threshold, to the log file if one is open, and to
 * every sink. All settings sit in one state behind one mutex, which Write holds throughout, so
 * lines from different threads do not mix and sinks run one at a time. The mutex is not recursive:
 * a sink must not call back into Log.
 */
#include "engine/core/log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  LogLevel stderrLevel = LogLevel::Info;
  std::ofstream file;
  std::filesystem::path filePath;
  std::map<int, Log::Sink> sinks;
  int nextSink = 1;
};

LogState& State() {
  // Built on first use, so logging also works from the constructors of other static objects.
  static LogState state;
  return state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Error: return "error";
    case LogLevel::None: break;
  }
  return "none";
}

// The log file is where a player's report points, so losing it must be said where it can be seen,
// once; the lines go on to stderr and the sinks.
void SayFileLost(LogState& s, const char* what, int error) {
  // Printed directly, since the caller holds the mutex and Log::Error would deadlock.
  std::fprintf(stderr, "[error] Could not %s the log file %s (%s); the log goes on without it\n", what,
               s.filePath.c_str(), std::strerror(error));
  // With the file closed, Write skips it from now on, which is why the loss is reported once.
  s.file.close();
}

}  // namespace

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // A threshold of None (3) silences even Error (2); the second test keeps a line of level None
  // itself from being printed.
  if (level >= s.stderrLevel && level != LogLevel::None) {
    // A string_view need not end in a null character, so its length is passed along.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
  }
  if (s.file.is_open()) {
    // Cleared so that an old error is not blamed on this write; EIO stands in when the stream
    // fails without setting errno.
    errno = 0;
    s.file << '[' << LevelName(level) << "] " << text << '\n';
    // Hands the line to the system at once, so it survives a crash of the process, and makes a
    // failed write show in the check below.
    s.file.flush();
    if (!s.file) SayFileLost(s, "write", errno ? errno : EIO);
  }
  LogLine line{level, std::string(text)};
  for (auto& [id, sink] : s.sinks) sink(line);
}

void Log::SetStderrLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().stderrLevel = level;
}

LogLevel Log::StderrLevel() {
  std::lock_guard lock(State().mutex);
  return State().stderrLevel;
}

void Log::SetFile(const std::filesystem::path& file) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  s.file.clear();
  // Set before opening, because SayFileLost names this path.
  s.filePath = file;
  if (file.empty()) return;
  errno = 0;
  s.file.open(file, std::ios::app);
  if (!s.file.is_open()) SayFileLost(s, "open", errno ? errno : EACCES);
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextSink++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  // Waits for a Write in progress, so once this returns the sink is not called again.
  std::lock_guard lock(State().mutex);
  State().sinks.erase(id);
}

// Matches exact lower-case names; `out` is left untouched when none fits.
bool Log::ParseLevel(std::string_view name, LogLevel& out) {
  static const std::pair<std::string_view, LogLevel> kNames[] = {
      {"debug", LogLevel::Debug}, {"info", LogLevel::Info}, {"error", LogLevel::Error}, {"none", LogLevel::None}};
  for (auto& [n, level] : kNames) {
    if (n == name) {
      out = level;
      return true;
    }
  }
  return false;
}

}  // namespace engine
