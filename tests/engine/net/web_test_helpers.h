#pragma once
// Shared by the web tests: driving Poll as the engine's frame would, choosing the current service,
// capturing log lines and small file chores.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/web_request.h"
#include "engine/net/web_service.h"

namespace net_test {

// Polls until every request is done or five seconds pass; true if all finished.
inline bool PollUntilDone(engine::WebService& service,
                          const std::vector<std::shared_ptr<engine::WebRequest>>& requests) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  auto allDone = [&] {
    return std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->isDone(); });
  };
  while (!allDone() && std::chrono::steady_clock::now() < deadline) {
    service.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return allDone();
}

inline bool PollUntilDone(engine::WebService& service, const std::shared_ptr<engine::WebRequest>& request) {
  return PollUntilDone(service, std::vector{request});
}

// Waits (without polling) until the condition holds or five seconds pass.
template <class Pred>
bool WaitFor(Pred pred) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!pred() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return pred();
}

class ScopedCurrentService {
 public:
  explicit ScopedCurrentService(engine::WebService* service) : previous_(engine::WebService::Current()) {
    engine::WebService::SetCurrent(service);
  }
  ~ScopedCurrentService() { engine::WebService::SetCurrent(previous_); }
  ScopedCurrentService(const ScopedCurrentService&) = delete;
  ScopedCurrentService& operator=(const ScopedCurrentService&) = delete;

 private:
  engine::WebService* previous_;
};

// Keeps error lines off the test output and lets a test count them.
class LogCapture {
 public:
  LogCapture() {
    engine::Log::SetStderrLevel(engine::LogLevel::None);
    sink_ = engine::Log::AddSink([this](const engine::LogLine& line) {
      std::lock_guard lock(mutex_);
      lines_.push_back(line);
    });
  }
  ~LogCapture() {
    engine::Log::RemoveSink(sink_);
    engine::Log::SetStderrLevel(engine::LogLevel::Info);
  }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Errors() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& line : lines_) {
      if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    }
    return out;
  }

 private:
  int sink_ = 0;
  mutable std::mutex mutex_;
  std::vector<engine::LogLine> lines_;
};

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

inline std::filesystem::path PartFile(const std::filesystem::path& file) {
  auto part = file;
  part += ".part";
  return part;
}

}  // namespace net_test
