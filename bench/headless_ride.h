#pragma once
// What the ride benchmarks share: an engine on the fixed 1/60 s clock over a scratch data folder,
// set up as the game's own headless demo run (nothing drawn, the same random seed, every ride on
// autopilot, the game's scenes registered).

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/demo_rider.h"
#include "content/scene_registry.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/render/render_service.h"
#include "engine/store/player_prefs.h"
#include "ride/ride_stats.h"

namespace bench {

// A fresh scratch folder for this process, and the tallies cleared.
inline engine::EngineConfig HeadlessRideConfig(const std::string& name) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ht-" + name + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  ride::RideStats::Reset();
  engine::EngineConfig config;
  config.dataDir = dir;
  config.fixedFrameTime = 1.0 / 60.0;
  config.writeLogFile = false;
  return config;
}

// Once the engine exists.
inline void PrepareHeadlessRide(int driveType) {
  engine::Random::InitState(7);
  engine::RenderService::Get().SetBuildsFramesWithoutDrawing(false);
  engine::PlayerPrefs::SetInt("SelectedDriveType", driveType);
  content::RegisterScenes();
  app::RideEveryRideOnAutopilot();
}

}  // namespace bench
