#pragma once
// A headless world for the sandbox ad networks: the test writes the data folder's ad-sandbox.json
// before the first SDK call, and a thread-safe log collects the events handlers get, with the
// thread each came on.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "platform/ad_sandbox.h"
#include "support/test_world.h"

namespace ad_testing {

// Written to from whichever thread an SDK answers on.
class EventLog {
 public:
  void Add(const std::string& event) {
    std::lock_guard lock(mutex_);
    events_.push_back(event);
    threads_.push_back(std::this_thread::get_id());
  }
  std::vector<std::string> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::vector<std::thread::id> threads() const {
    std::lock_guard lock(mutex_);
    return threads_;
  }
  size_t size() const {
    std::lock_guard lock(mutex_);
    return events_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
  std::vector<std::thread::id> threads_;
};

// One network's settings for a quick test: always filled at once, short videos, on `thread`.
inline std::string Quick(const std::string& network, const std::string& extra = "",
                         const std::string& thread = "main") {
  return "\"" + network + "\": {\"fill\": 1, \"latency_ms\": [0, 0], \"thread\": \"" + thread +
         "\", \"interstitial_seconds\": 1, \"skip_after_seconds\": 0.5, \"rewarded_seconds\": 2" +
         (extra.empty() ? "" : ", " + extra) + "}";
}

class AdTest : public ::testing::Test {
 protected:
  ~AdTest() override { platform::AdSandbox::InstallScript(nullptr); }

  // The data folder's settings, as the members of one JSON object.
  void Settings(const std::string& members) const {
    std::ofstream(world.dataDir() / platform::AdSandboxSettings::kFileName, std::ios::binary) << "{" << members << "}";
  }

  platform::AdSandbox& sandbox() { return platform::AdSandbox::Get(); }

  // One frame, then whatever it handed to worker threads has run too.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world.Step();
      sandbox().WaitForWorkers();
    }
  }
  // Frames until `log` holds `count` events; false if that took more than `seconds`.
  bool StepUntil(const EventLog& log, size_t count, double seconds = 60.0) {
    const int frames = static_cast<int>(seconds * 60.0);
    for (int i = 0; i < frames && log.size() < count; ++i) Step();
    return log.size() >= count;
  }
  size_t ErrorLines() const {
    size_t n = 0;
    for (const engine::LogLine& line : world.logs()) n += line.level == engine::LogLevel::Error ? 1 : 0;
    return n;
  }

  testing_support::TestWorld world;
};

}  // namespace ad_testing
