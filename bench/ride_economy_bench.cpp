// What riding earns and how the clock of the timed drive types treats a rider: every level and
// drive type ridden on autopilot, steady and cautious, for a stretch of simulated time each
// (headless, 60 frames a second). Per ride: coins and near passes a minute, crashes, rides ended by
// the clock, and the seconds from one checkpoint to the next (a rider reaches a checkpoint with the
// level's checkpoint time minus that to spare). A crash ends the ride (no video offline) and the
// autopilot starts it again, so the rates include the restarts.
//
//   ride_economy_bench [--minutes N] [--bike B] [--level SCENE] [--drive-type T] [--rider steady|cautious]

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "headless_ride.h"
#include "app/demo_rider.h"
#include "content/level_theme.h"
#include "content/scene_registry.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/render_service.h"
#include "engine/store/player_prefs.h"
#include "ride/autopilot.h"
#include "ride/game_manager.h"
#include "ride/ride_stats.h"

namespace {

struct Ride {
  std::string level;
  int driveType = 0;
  bool cautious = false;
};

struct Figures {
  double coinsPerMinute = 0.0, passesPerMinute = 0.0;
  int crashes = 0, timeUps = 0, rides = 0;
  // Checkpoint to checkpoint within one ride, without a crash between.
  std::vector<double> segments;
};

Figures RideFor(const Ride& r, int bike, double minutes) {
  engine::EngineConfig config = bench::HeadlessRideConfig("economy-bench");
  const std::filesystem::path dir = config.dataDir;
  Figures f;
  {
    engine::Engine engine(std::move(config));
    bench::PrepareHeadlessRide(r.driveType);
    engine::PlayerPrefs::SetInt("CurrentBike", bike);
    engine::PlayerPrefs::SetInt("ThrottleMode", 0);
    const bool cautious = r.cautious;
    // After the demo rider's own listener, which adds the rider.
    engine::SceneManager::AddSceneLoaded([cautious, &f](const engine::SceneInfo&) {
      if (auto* rider = engine::FindObjectOfType<ride::Autopilot>()) rider->cautious = cautious;
      ++f.rides;
    });
    engine::SceneManager::LoadScene(r.level);

    const long long frames = static_cast<long long>(minutes * 60.0 * 60.0);
    int checkpoints = 0, crashes = 0;
    const ride::GameManager* ride = nullptr;
    double lastCheckpoint = -1.0;
    for (long long i = 0; i < frames; ++i) {
      engine.Frame();
      const ride::RideStats& s = ride::RideStats::Get();
      const double now = engine::Time::time();
      if (ride != ride::GameManager::inst.get() || s.crashes != crashes) lastCheckpoint = -1.0;
      ride = ride::GameManager::inst.get();
      crashes = s.crashes;
      if (s.checkpoints != checkpoints) {
        checkpoints = s.checkpoints;
        if (lastCheckpoint >= 0.0) f.segments.push_back(now - lastCheckpoint);
        lastCheckpoint = now;
      }
    }
    engine.Shutdown();
    const ride::RideStats& s = ride::RideStats::Get();
    f.coinsPerMinute = static_cast<double>(s.coinsEarned) / minutes;
    f.passesPerMinute = s.nearPasses / minutes;
    f.crashes = s.crashes;
    f.timeUps = s.timeUps;
    std::sort(f.segments.begin(), f.segments.end());
  }
  std::filesystem::remove_all(dir);
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetStderrLevel(engine::LogLevel::None);
  double minutes = 10.0;
  int bike = 0;
  std::vector<std::string> levels;
  std::vector<int> driveTypes;
  std::vector<bool> riders;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i], value = argv[i + 1];
    if (flag == "--minutes") minutes = std::atof(value.c_str());
    if (flag == "--bike") bike = std::atoi(value.c_str());
    if (flag == "--level") levels.push_back(value);
    if (flag == "--drive-type") driveTypes.push_back(std::atoi(value.c_str()));
    if (flag == "--rider") riders.push_back(value == "cautious");
  }
  if (levels.empty()) {
    for (const content::LevelTheme& theme : content::LevelThemes()) levels.push_back(theme.scene);
  }
  if (driveTypes.empty()) driveTypes = {0, 1, 2, 3};
  if (riders.empty()) riders = {false, true};

  std::printf("bike %d, %.0f simulated minutes a ride\n", bike, minutes);
  std::printf("%-7s %-5s %-8s %9s %8s %7s %7s %6s %6s %6s %6s %6s %5s\n", "level", "drive", "rider", "coins/min",
              "pass/min", "crashes", "timeups", "rides", "segs", "median", "p90", "max", "clock");
  for (const std::string& level : levels) {
    const content::LevelTheme& theme = content::ThemeFor(level);
    for (int driveType : driveTypes) {
      const int clock = driveType == 2 ? theme.emptyRoadCheckpointTime : theme.checkpointTime;
      for (bool cautious : riders) {
        const Figures f = RideFor({level, driveType, cautious}, bike, minutes);
        const auto& seg = f.segments;
        const auto at = [&seg](double q) { return seg.empty() ? 0.0 : seg[static_cast<size_t>(q * (seg.size() - 1))]; };
        std::printf("%-7s %-5d %-8s %9.0f %8.1f %7d %7d %6d %6zu %5.1fs %5.1fs %5.1fs %4ds\n", level.c_str(), driveType,
                    cautious ? "cautious" : "steady", f.coinsPerMinute, f.passesPerMinute, f.crashes, f.timeUps,
                    f.rides, seg.size(), at(0.5), at(0.9), at(1.0), clock);
        std::fflush(stdout);
      }
    }
  }
  return 0;
}
