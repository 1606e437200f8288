// Frame time of the game's own rides drawn by the GL renderer in a 1280 x 720 window: "Level1",
// "Level2" and "Level3" in the chase and the cockpit view, each ridden on autopilot from a fresh
// engine at the quality the renderer picks for itself (or the one asked for). Without a DISPLAY it
// starts Xvfb (software GL through Mesa's llvmpipe). The frame pacer is kept out: every frame is
// drawn as soon as the last one is done.
//
//   render_level_bench [--frames N] [--quality LEVEL] [--render-scale S] [LEVEL ...]
//
// Per ride: median, 99th percentile and longest frame, the process's processor time per frame
// (every thread, the rasteriser's included: a figure that other work on the machine disturbs less),
// draw calls, and the lights in the pass and per lit mesh part.

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../tests/engine/render/virtual_display.h"
#include "app/demo_rider.h"
#include "content/level_theme.h"
#include "content/scene_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_service.h"
#include "engine/store/player_prefs.h"
#include "engine/window/window_service.h"
#include "headless_ride.h"

namespace {

// The level's build and the bike's first seconds off the line are not what a ride costs.
constexpr int kWarmUpFrames = 120;

struct Options {
  int frames = 600;
  std::optional<int> quality;
  std::optional<float> renderScale;
  std::vector<std::string> levels;
};

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Result {
  double median = 0, p99 = 0, max = 0, cpu = 0, drawCalls = 0, lights = 0, perPart = 0;
  int quality = 0, antiAliasing = 0;
};

std::optional<Result> Ride(const Options& options, const std::string& level, int view) {
  auto window =
      engine::Window::Create({.title = "render level benchmark", .width = 1280, .height = 720, .vsync = false});
  if (!window) return std::nullopt;
  engine::EngineConfig config = bench::HeadlessRideConfig("render-level-bench");
  const std::filesystem::path dir = config.dataDir;
  Result result;
  {
    engine::Engine engine(std::move(config));
    if (!engine::WindowService::Install(engine, window)) return std::nullopt;
    engine::Random::InitState(7);
    engine::PlayerPrefs::SetInt("SelectedDriveType", 0);
    engine::PlayerPrefs::SetInt("CameraView", view);
    if (options.quality) engine::QualitySettings::SetQualityLevel(*options.quality);
    if (options.renderScale) engine::RenderService::Get().SetRenderScale(*options.renderScale);
    content::RegisterScenes();
    app::RideEveryRideOnAutopilot();
    engine::SceneManager::LoadScene(level);

    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(options.frames));
    double drawCalls = 0, lights = 0, partLights = 0, parts = 0, cpuStart = 0;
    for (int i = 0; i < kWarmUpFrames + options.frames; ++i) {
      engine::Time::SetTargetFrameRate(-1);
      if (i == kWarmUpFrames) cpuStart = ProcessCpuMs();
      const auto start = std::chrono::steady_clock::now();
      engine.Frame();
      if (i < kWarmUpFrames) continue;
      ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      const engine::RenderService& renderer = engine::RenderService::Get();
      drawCalls += renderer.stats().drawCalls;
      partLights += renderer.stats().instanceLights;
      parts += renderer.stats().instances;
      for (const auto& pass : renderer.lastFrame().cameras) lights += static_cast<double>(pass.lights.size());
    }
    result.cpu = (ProcessCpuMs() - cpuStart) / options.frames;
    result.perPart = parts > 0 ? partLights / parts : 0;
    result.quality = engine::QualitySettings::GetQualityLevel();
    result.antiAliasing = engine::RenderService::Get().lastFrame().antiAliasing;
    engine.Shutdown();
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) {
      return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))];
    };
    result.median = at(0.5);
    result.p99 = at(0.99);
    result.max = ms.back();
    result.drawCalls = drawCalls / static_cast<double>(ms.size());
    result.lights = lights / static_cast<double>(ms.size());
  }
  std::filesystem::remove_all(dir);
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (!std::strcmp(argv[i], "--frames") && hasValue) {
      options.frames = std::max(1, std::atoi(argv[++i]));
    } else if (!std::strcmp(argv[i], "--quality") && hasValue) {
      options.quality = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--render-scale") && hasValue) {
      options.renderScale = static_cast<float>(std::atof(argv[++i]));
    } else {
      options.levels.emplace_back(argv[i]);
    }
  }
  if (options.levels.empty()) options.levels = {content::kLevel1, content::kLevel2, content::kLevel3};

  if (!render_test::VirtualDisplay::Shared().available()) {
    std::fprintf(stderr, "render_level_bench: %s\n", render_test::VirtualDisplay::Shared().problem().c_str());
    return 1;
  }
  engine::Log::SetStderrLevel(engine::LogLevel::Error);
  std::printf("Ride frames at 1280 x 720, %d frames after %d of warm-up\n", options.frames, kWarmUpFrames);
  for (const std::string& level : options.levels) {
    for (const int view : {0, 1}) {
      const auto r = Ride(options, level, view);
      if (!r) {
        std::printf("%-7s %-7s no GL window could be opened\n", level.c_str(), view ? "cockpit" : "chase");
        continue;
      }
      std::printf(
          "%-7s %-7s quality %d (AA %d): median %5.2f ms, p99 %5.2f ms, max %6.2f ms, cpu %5.2f ms; %3.0f draw calls, "
          "%.1f lights, %.2f per part\n",
          level.c_str(), view ? "cockpit" : "chase", r->quality, r->antiAliasing, r->median, r->p99, r->max, r->cpu,
          r->drawCalls, r->lights, r->perPart);
    }
  }
  return 0;
}
