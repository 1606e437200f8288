// What a sandbox ad costs: a headless frame with a rewarded video on screen (its creative moving)
// against one without, and the process's resident memory before and after 100 whole shows (load,
// show, the viewer's close, the end of the screen), so a leak per show stands out.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "platform/ad_sandbox.h"
#include "platform/admob_sdk.h"

namespace {

using namespace engine;

// The resident set in kilobytes, from /proc.
double ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
}

class AdWorld : public benchmark::Fixture {
 public:
  void SetUp(benchmark::State&) override {
    Log::SetStderrLevel(LogLevel::Error);
    char pattern[] = "/tmp/ht-ad-bench-XXXXXX";
    dataDir_ = mkdtemp(pattern) ? pattern : "";
    // Loads answer at once; a video runs long enough to measure, and the viewer of the
    // hundred shows closes each at once.
    std::ofstream(std::filesystem::path(dataDir_) / platform::AdSandboxSettings::kFileName)
        << R"({"ADMOB": {"fill": 1, "latency_ms": [0, 0], "thread": "main", "rewarded_seconds": 120,
                         "rewarded_outcome": ")"
        << (closesAtOnce_ ? "close-early" : "complete") << R"("}})";
    EngineConfig config;
    config.dataDir = dataDir_;
    config.fixedFrameTime = 1.0 / 60.0;
    config.writeLogFile = false;
    engine_ = std::make_unique<Engine>(std::move(config));
    engine_->Frame();
  }
  void TearDown(benchmark::State&) override {
    engine_.reset();
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_);
  }

 protected:
  // Loads a rewarded video and shows it; false if it did not come on screen.
  bool ShowOne() {
    platform::AdmobSdk::RewardedVideoAd& video = platform::AdmobSdk::Get().rewardBasedVideo();
    video.LoadAd("bench");
    for (int i = 0; i < 10 && !video.IsLoaded(); ++i) engine_->Frame();
    video.Show();
    return platform::AdSandbox::Get().screen() != nullptr;
  }

  bool closesAtOnce_ = false;
  std::unique_ptr<Engine> engine_;
  std::string dataDir_;
};

BENCHMARK_DEFINE_F(AdWorld, FrameWithoutAd)(benchmark::State& state) {
  for (auto _ : state) engine_->Frame();
}

BENCHMARK_DEFINE_F(AdWorld, FrameWithAdOnScreen)(benchmark::State& state) {
  if (!ShowOne()) {
    state.SkipWithError("the ad did not come on screen");
    return;
  }
  for (auto _ : state) engine_->Frame();
  state.counters["ad_still_on_screen"] = platform::AdSandbox::Get().screen() != nullptr;
}

class HundredShows : public AdWorld {
 public:
  HundredShows() { closesAtOnce_ = true; }
};

BENCHMARK_DEFINE_F(HundredShows, Memory)(benchmark::State& state) {
  double before = 0.0, after = 0.0;
  for (auto _ : state) {
    before = ResidentKb();
    for (int show = 0; show < 100; ++show) {
      if (!ShowOne()) {
        state.SkipWithError("an ad did not come on screen");
        return;
      }
      for (int i = 0; i < 10 && platform::AdSandbox::Get().screen(); ++i) engine_->Frame();
    }
    // Objects destroyed in the last frame go at its end.
    engine_->Frame();
    after = ResidentKb();
  }
  state.counters["rss_before_kb"] = before;
  state.counters["rss_after_kb"] = after;
  state.counters["rss_growth_kb"] = after - before;
}

// Fewer frames than the video lasts, so every measured frame has the ad on screen.
BENCHMARK_REGISTER_F(AdWorld, FrameWithoutAd)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK_REGISTER_F(AdWorld, FrameWithAdOnScreen)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK_REGISTER_F(HundredShows, Memory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
