#include "app/runner.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "app/run_report.h"
#include "content/scene_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/audio/audio_system.h"
#include "engine/core/random.h"
#include "engine/store/player_prefs.h"

namespace app {
namespace {

constexpr long long kDefaultHeadlessFrames = 600;

void StorePrefs(const std::vector<PrefSetting>& prefs) {
  for (const auto& p : prefs) {
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, int>) {
            engine::PlayerPrefs::SetInt(p.key, v);
          } else if constexpr (std::is_same_v<V, float>) {
            engine::PlayerPrefs::SetFloat(p.key, v);
          } else {
            engine::PlayerPrefs::SetString(p.key, v);
          }
        },
        p.value);
  }
  if (!prefs.empty()) engine::PlayerPrefs::Save();
}

}  // namespace

int Run(const Options& options) {
  engine::LogLevel level = engine::LogLevel::Info;
  engine::Log::ParseLevel(options.logLevel, level);
  engine::Log::SetStderrLevel(level);

  engine::EngineConfig config;
  config.dataDir = options.dataDir;
  // No window exists in this build, so every run is a headless one on the fixed frame clock.
  config.fixedFrameTime = options.fixedDt;
  engine::Engine engine(std::move(config));
  if (!options.headless) {
    // Sound on the player's device; without one the null backend keeps the game going silently.
    engine::AudioSystem::InstallDevice();
    engine::Log::Info("This build has no game window yet; running headless");
  }

  engine::Random::InitState(options.seed ? *options.seed : static_cast<unsigned>(std::time(nullptr)));
  StorePrefs(options.prefs);
  content::RegisterScenes();

  const std::string first = options.scene.empty() ? engine::SceneManager::NameOfBuildIndex(0) : options.scene;
  if (!engine::SceneManager::IsRegistered(first)) {
    std::fprintf(stderr, "highway-throttle: there is no scene named '%s'\n", first.c_str());
    return 2;
  }
  engine::SceneManager::LoadScene(first);

  const long long frames = options.frames.value_or(kDefaultHeadlessFrames);
  std::vector<double> frameMs;
  frameMs.reserve(static_cast<size_t>(frames));
  long long ran = 0;
  while (ran < frames && !engine.quitRequested()) {
    const auto start = std::chrono::steady_clock::now();
    engine.Frame();
    frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    ++ran;
  }
  engine.Shutdown();

  const FrameStats stats = ComputeFrameStats(frameMs);
  if (!options.reportFile.empty()) {
    if (!WriteReport(options.reportFile, BuildReport(engine, ran, stats))) return 1;
  }
  std::printf("Highway Throttle ran %lld frames headless in %s; frame time median %.3f ms, p99 %.3f ms, max %.3f ms\n",
              ran, engine::SceneManager::GetActiveScene().name.c_str(), stats.medianMs, stats.p99Ms, stats.maxMs);
  std::printf("Data folder: %s\n", engine.config().dataDir.c_str());
  return 0;
}

}  // namespace app
