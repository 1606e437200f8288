#include "engine/core/fatal_error_hook.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <exception>
#include <mutex>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr size_t kPathBytes = 1024;
constexpr size_t kLineBytes = 240;
constexpr size_t kNameBytes = 64;
constexpr size_t kRecordBytes = 16384;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

// All fixed storage, filled before any fault, read by the handler without locks. A line being
// written by another thread at the moment of the fault may come out mixed; it is still bytes.
struct State {
  char recordPath[kPathBytes] = {};
  char markerPath[kPathBytes] = {};
  char eventName[kNameBytes] = {};
  std::atomic<bool> reporting{false};
  char lines[FatalErrorHook::kLogLines][kLineBytes] = {};
  std::atomic<unsigned> nextLine{0};
  std::atomic<bool> fired{false};
  std::atomic<bool> installed{false};
  char record[kRecordBytes] = {};
};

State state;
std::mutex linesLock;  // writers only
std::terminate_handler previousTerminate = nullptr;

void CopyText(char* to, size_t capacity, std::string_view from) {
  const size_t n = std::min(capacity - 1, from.size());
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

// A bounded writer into the record buffer; everything here is signal-safe.
struct Out {
  char* data;
  size_t capacity;
  size_t size = 0;
  void Raw(const char* text) {
    for (; *text && size + 1 < capacity; ++text) data[size++] = *text;
  }
  // JSON string content: quotes, backslashes and control bytes escaped.
  void Escaped(const char* text) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (; *text && size + 7 < capacity; ++text) {
      const unsigned char c = static_cast<unsigned char>(*text);
      if (c == '"' || c == '\\') {
        data[size++] = '\\';
        data[size++] = static_cast<char>(c);
      } else if (c < 0x20 || c == 0x7f) {
        const char escape[] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
        for (const char e : escape) data[size++] = e;
      } else if (c >= 0x80) {
        data[size++] = '?';  // a torn line may hold half a character; keep the JSON valid
      } else {
        data[size++] = static_cast<char>(c);
      }
    }
  }
};

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGBUS:
      return "SIGBUS";
    case SIGILL:
      return "SIGILL";
    case SIGFPE:
      return "SIGFPE";
    case SIGABRT:
      return "SIGABRT";
    default:
      return "signal";
  }
}

void WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<size_t>(n);
  }
}

// Writes the record and the marker; safe inside a signal handler.
void Report(const char* kind, const char* detail) {
  if (state.fired.exchange(true) || !state.reporting.load()) return;
  Out out{state.record, sizeof(state.record)};
  out.Raw("{\"event\":\"");
  out.Escaped(state.eventName);
  out.Raw("\",\"attributes\":{\"kind\":\"");
  out.Raw(kind);
  out.Raw("\",\"detail\":\"");
  out.Escaped(detail);
  out.Raw("\",\"lastLog\":\"");
  const unsigned next = state.nextLine.load();
  bool first = true;
  for (unsigned i = 0; i < FatalErrorHook::kLogLines; ++i) {
    const char* line = state.lines[(next + i) % FatalErrorHook::kLogLines];
    if (!*line) continue;
    if (!first) out.Escaped("\n");
    out.Escaped(line);
    first = false;
  }
  out.Raw("\"}}\n");

  const int fd = ::open(state.recordPath, O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd >= 0) {
    // A line torn by an earlier kill would swallow this one; start on a line of our own.
    char last = '\n';
    if (::lseek(fd, -1, SEEK_END) >= 0 && ::read(fd, &last, 1) == 1 && last != '\n') WriteAll(fd, "\n", 1);
    WriteAll(fd, state.record, out.size);
    ::close(fd);
  }
  const int marker = ::open(state.markerPath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (marker >= 0) {
    Out summary{state.record, sizeof(state.record)};
    summary.Raw(kind);
    summary.Raw(": ");
    summary.Escaped(detail);
    summary.Raw("\n");
    WriteAll(marker, state.record, summary.size);
    ::close(marker);
  }
}

void OnSignal(int signal) {
  Report("signal", SignalName(signal));
  // Die of the same signal, so the parent and the system see what happened.
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  ::sigaction(signal, &fallback, nullptr);
  ::raise(signal);
}

void OnTerminate() {
  std::string detail = "terminate without an active exception";
  if (const std::exception_ptr current = std::current_exception()) {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      detail = std::string("unhandled exception: ") + e.what();
    } catch (...) {
      detail = "unhandled exception of an unknown type";
    }
  }
  Report("exception", detail.c_str());
  if (previousTerminate) previousTerminate();
  std::abort();
}

void KeepLine(const LogLine& line) {
  std::lock_guard lock(linesLock);
  const unsigned slot = state.nextLine.load() % FatalErrorHook::kLogLines;
  CopyText(state.lines[slot], kLineBytes, line.text);
  state.nextLine.store(slot + 1);
}

}  // namespace

void FatalErrorHook::Install() {
  if (state.installed.exchange(true)) return;
  Log::AddSink(KeepLine);
  previousTerminate = std::set_terminate(OnTerminate);
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (const int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

void FatalErrorHook::SetReport(const std::filesystem::path& record, const std::filesystem::path& marker,
                               const std::string& eventName) {
  state.reporting.store(false);
  CopyText(state.recordPath, kPathBytes, record.string());
  CopyText(state.markerPath, kPathBytes, marker.string());
  CopyText(state.eventName, kNameBytes, eventName);
  state.reporting.store(true);
}

void FatalErrorHook::Clear() { state.reporting.store(false); }

bool FatalErrorHook::installed() { return state.installed.load(); }

}  // namespace engine
