/*
 * Builds an engine over a data folder and drives it frame by frame, while a log sink collects its
 * lines. The sink outlives each engine, so lines from start-up, shutdown and restarts land in the
 * same list. That list is guarded by a mutex because lines may be added while a test reads it.
 */
#include "support/test_world.h"

#include <cstdlib>

#include "engine/net/scripted_web_backend.h"
#include "engine/net/web_service.h"
#include "engine/store/pref_service.h"

namespace testing_support {

std::filesystem::path MakeTempDir(const std::string& prefix) {
  std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
  // mkdtemp replaces the X characters in place, so `pattern` holds the real folder name
  // afterwards.
  if (!mkdtemp(pattern.data())) return std::filesystem::temp_directory_path() / prefix;
  return pattern;
}

TestWorld::TestWorld(TestWorldOptions options) : options_(std::move(options)) {
  if (options_.dataDir.empty()) {
    dataDir_ = MakeTempDir();
    ownsDataDir_ = true;
  } else {
    dataDir_ = options_.dataDir;
  }
  engine::Log::SetStderrLevel(engine::LogLevel::None);
  // The sink captures `this`, so the destructor has to remove it before the members go.
  sink_ = engine::Log::AddSink([this](const engine::LogLine& line) {
    std::lock_guard lock(logMutex_);
    logs_.push_back(line);
  });
  MakeEngine();
}

TestWorld::~TestWorld() {
  // Stopped first, so that its last lines are still captured and the engine is gone before its
  // folder is removed.
  StopEngine();
  engine::Log::RemoveSink(sink_);
  engine::Log::SetStderrLevel(engine::LogLevel::Info);
  if (ownsDataDir_) {
    // With an error code remove_all reports failure instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

void TestWorld::MakeEngine() {
  engine::EngineConfig config;
  config.dataDir = dataDir_;
  config.fixedFrameTime = options_.frameTime;
  engine_ = std::make_unique<engine::Engine>(std::move(config));
  if (!options_.realWeb) {
    auto backend = std::make_unique<engine::ScriptedWebBackend>();
    // The raw pointer is taken before ownership moves on, and is good only while this engine
    // lives; StopEngine clears it.
    web_ = backend.get();
    engine::WebService::Install(*engine_, std::move(backend));
  }
}

engine::PrefStore& TestWorld::prefs() { return engine::PrefService::Of(*engine_).store(); }

// Until RestartEngine, calls that use the engine, such as Step and prefs(), must not be made.
void TestWorld::StopEngine() {
  engine_.reset();
  web_ = nullptr;
}

// The options are kept, but the scripted backend is new, so a pointer from web() has to be fetched
// again.
void TestWorld::RestartEngine() {
  StopEngine();
  MakeEngine();
}

void TestWorld::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Frame();
}

void TestWorld::StepSeconds(double seconds) {
  // Adding 0.5 rounds to the nearest frame: at 1/60 s, 0.1 s is 6 frames even if the division
  // lands just under 6, and 0.02 s is 1.
  const int frames = static_cast<int>(seconds / options_.frameTime + 0.5);
  Step(frames);
}

// Returns a copy, so the caller can walk it without the lock.
std::vector<engine::LogLine> TestWorld::logs() const {
  std::lock_guard lock(logMutex_);
  return logs_;
}

bool TestWorld::HasLog(const std::string& text) const {
  std::lock_guard lock(logMutex_);
  for (auto& l : logs_) {
    if (l.text.find(text) != std::string::npos) return true;
  }
  return false;
}

bool TestWorld::HasLog(const std::string& text, engine::LogLevel level) const {
  std::lock_guard lock(logMutex_);
  for (auto& l : logs_) {
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  }
  return false;
}

void TestWorld::ClearLogs() {
  std::lock_guard lock(logMutex_);
  logs_.clear();
}

}  // namespace testing_support
