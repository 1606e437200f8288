// A ride on autopilot (ten minutes unless told), simulated headless at 60 frames a second in
// "Level1": wall time per simulated frame (median and 99th percentile), how many times faster than
// real time that is, the traffic alive on average and at most, the cost per frame per vehicle, the
// peak memory of the process and how much its resident memory grew after the first minute, and
// what the ride did.
//
//   autopilot_ride_bench [--minutes N] [--spawn-scale S] [DRIVE_TYPE ...]
//
// Drive types 0 and 1 (the ones with traffic) unless named. --spawn-scale multiplies the
// spawner's intervals: below 1 there is more traffic (0.6 and 0.4 give about 1.6 and 2.5 times
// as many vehicles alive), to see how the cost grows with it.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "headless_ride.h"
#include "app/demo_rider.h"
#include "app/frame_time_stats.h"
#include "content/level_theme.h"
#include "content/scene_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_service.h"
#include "engine/store/player_prefs.h"
#include "ride/ride_stats.h"
#include "traffic/vehicle_spawner.h"

namespace {

constexpr int kFramesPerMinute = 60 * 60;

// Resident memory now, in MiB.
double ResidentMiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Each ride the demo starts has a spawner of its own; each is scaled once, as it appears.
void ScaleSpawnIntervals(float scale, engine::Ref<traffic::VehicleSpawner>& scaled) {
  traffic::VehicleSpawner* spawner = engine::FindObjectOfType<traffic::VehicleSpawner>();
  if (!spawner || spawner == scaled.get()) return;
  spawner->minSpwanTime *= scale;
  spawner->maxSpawnTime *= scale;
  scaled = spawner;
}

int VehiclesAlive() {
  int n = 0;
  for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag("Traffic Car")) {
    n += o->GetComponent<engine::Rigidbody>() != nullptr;
  }
  return n;
}

void Ride(int driveType, int minutes, float spawnScale) {
  const int kFrames = minutes * kFramesPerMinute;
  engine::EngineConfig config = bench::HeadlessRideConfig("ride-bench");
  const std::filesystem::path dir = config.dataDir;
  // A histogram, not a list of frames: an hour's list would be 1.7 MB of the memory measured.
  app::FrameTimeStats frameTimes;
  double total = 0.0;  // us
  long long vehicles = 0;
  int mostVehicles = 0;
  double afterFirstMinute = 0.0, atEnd = 0.0;
  engine::Ref<traffic::VehicleSpawner> scaledSpawner;
  {
    engine::Engine engine(std::move(config));
    bench::PrepareHeadlessRide(driveType);
    engine::SceneManager::LoadScene(content::kLevel1);
    for (int i = 0; i < kFrames; ++i) {
      if (spawnScale != 1.0f) ScaleSpawnIntervals(spawnScale, scaledSpawner);
      if (i == kFramesPerMinute) afterFirstMinute = ResidentMiB();
      const auto start = std::chrono::steady_clock::now();
      engine.Frame();
      const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
      frameTimes.Add(us / 1000.0);
      total += us;
      const int alive = VehiclesAlive();
      vehicles += alive;
      mostVehicles = std::max(mostVehicles, alive);
    }
    atEnd = ResidentMiB();
    engine.Shutdown();
  }
  std::filesystem::remove_all(dir);

  const app::FrameStats stats = frameTimes.Stats();
  const double median = stats.medianMs * 1000.0, p99 = stats.p99Ms * 1000.0, longest = stats.maxMs * 1000.0;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const ride::RideStats& s = ride::RideStats::Get();
  const double meanVehicles = static_cast<double>(vehicles) / kFrames;
  std::printf("drive type %d, spawn intervals x%.2f: %d frames (%d min) in %.2f s wall: %.0fx real time\n", driveType,
              spawnScale, kFrames, minutes, total / 1e6, 60.0 * minutes / (total / 1e6));
  std::printf("  frame: median %.1f us, p99 %.1f us, max %.1f us, mean %.1f us\n", median, p99, longest,
              total / kFrames);
  std::printf("  vehicles alive: %.1f on average, %d at most; %.2f us per frame per vehicle\n", meanVehicles,
              mostVehicles, meanVehicles > 0 ? total / kFrames / meanVehicles : 0.0);
  std::printf("  memory: peak %.1f MiB; resident %.1f MiB after the first minute, %.1f MiB at the end (%+.1f MiB)\n",
              static_cast<double>(usage.ru_maxrss) / 1024.0, afterFirstMinute, atEnd, atEnd - afterFirstMinute);
  std::printf("  ride: %.1f km, top speed %.0f, %d near passes, %lld coins, %d crashes, %d vehicles spawned\n",
              s.distance / 1000.0, s.topSpeed, s.nearPasses, s.coinsEarned, s.crashes, s.vehiclesSpawned);
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetStderrLevel(engine::LogLevel::None);
  std::vector<int> driveTypes;
  int minutes = 10;
  float spawnScale = 1.0f;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--minutes") == 0 && i + 1 < argc) {
      minutes = std::max(2, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--spawn-scale") == 0 && i + 1 < argc) {
      spawnScale = std::clamp(static_cast<float>(std::atof(argv[++i])), 0.05f, 20.0f);
    } else {
      driveTypes.push_back(std::atoi(argv[i]));
    }
  }
  if (driveTypes.empty()) driveTypes = {0, 1};
  for (int driveType : driveTypes) Ride(driveType, minutes, spawnScale);
  return 0;
}
