#pragma once
// A headless engine for tests: fixed frame time, a temporary data folder, captured log lines, and
// web requests answered by a scripted responder unless a test asks for the real transport.

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
class PrefStore;
class ScriptedWebBackend;
}  // namespace engine

namespace testing_support {

struct TestWorldOptions {
  double frameTime = 1.0 / 60.0;
  bool realWeb = false;                 // libcurl instead of the scripted responder
  std::filesystem::path dataDir;        // empty: a fresh temporary folder, removed afterwards
};

class TestWorld {
 public:
  explicit TestWorld(TestWorldOptions options = {});
  ~TestWorld();

  engine::Engine& engine() { return *engine_; }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  // The scripted responder (null when realWeb is set).
  engine::ScriptedWebBackend* web() const { return web_; }
  // The engine's preference store, opened now if nothing has used it yet.
  engine::PrefStore& prefs();

  void Step(int frames = 1);
  // Runs frames until `seconds` of unscaled time have passed.
  void StepSeconds(double seconds);
  // Runs frames until the condition holds; false if it did not within maxFrames.
  template <class Pred>
  bool StepUntil(Pred pred, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (pred()) return true;
      Step();
    }
    return pred();
  }

  // Captured log lines, and whether one contains `text` (at `level`, if given).
  std::vector<engine::LogLine> logs() const;
  bool HasLog(const std::string& text) const;
  bool HasLog(const std::string& text, engine::LogLevel level) const;
  void ClearLogs();

  // Destroys the engine early (the data folder stays until the world goes), e.g. to reopen it.
  void StopEngine();
  // Makes a new engine over the same data folder.
  void RestartEngine();

 private:
  void MakeEngine();

  TestWorldOptions options_;
  std::filesystem::path dataDir_;
  bool ownsDataDir_ = false;
  std::unique_ptr<engine::Engine> engine_;
  engine::ScriptedWebBackend* web_ = nullptr;
  int sink_ = 0;
  mutable std::mutex logMutex_;
  std::vector<engine::LogLine> logs_;
};

// A fresh empty folder under the system's temporary folder.
std::filesystem::path MakeTempDir(const std::string& prefix = "ht-test");

}  // namespace testing_support
