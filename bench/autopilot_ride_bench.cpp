// A ten-minute ride on autopilot, simulated headless at 60 frames a second in "Level1": wall time
// per simulated frame (median and 99th percentile), how many times faster than real time that is,
// the traffic alive on average and at most, the peak memory of the process, and what the ride did.
//
//   autopilot_ride_bench [DRIVE_TYPE ...]    (default: drive types 0 and 1, the ones with traffic)

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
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
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_service.h"
#include "engine/store/player_prefs.h"
#include "ride/ride_stats.h"

namespace {

constexpr int kFrames = 10 * 60 * 60;

int VehiclesAlive() {
  int n = 0;
  for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag("Traffic Car")) {
    n += o->GetComponent<engine::Rigidbody>() != nullptr;
  }
  return n;
}

void Ride(int driveType) {
  engine::EngineConfig config = bench::HeadlessRideConfig("ride-bench");
  const std::filesystem::path dir = config.dataDir;
  std::vector<double> frameUs;
  frameUs.reserve(kFrames);
  long long vehicles = 0;
  int mostVehicles = 0;
  {
    engine::Engine engine(std::move(config));
    bench::PrepareHeadlessRide(driveType);
    engine::SceneManager::LoadScene(content::kLevel1);
    for (int i = 0; i < kFrames; ++i) {
      const auto start = std::chrono::steady_clock::now();
      engine.Frame();
      frameUs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
      const int alive = VehiclesAlive();
      vehicles += alive;
      mostVehicles = std::max(mostVehicles, alive);
    }
    engine.Shutdown();
  }
  std::filesystem::remove_all(dir);

  double total = 0.0;
  for (double us : frameUs) total += us;
  std::sort(frameUs.begin(), frameUs.end());
  const double median = frameUs[frameUs.size() / 2];
  const double p99 = frameUs[static_cast<size_t>(0.99 * static_cast<double>(frameUs.size()))];
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const ride::RideStats& s = ride::RideStats::Get();
  std::printf("drive type %d: %d frames (10 min) in %.2f s wall: %.0fx real time\n", driveType, kFrames, total / 1e6,
              600.0 / (total / 1e6));
  std::printf("  frame: median %.1f us, p99 %.1f us, max %.1f us\n", median, p99, frameUs.back());
  std::printf("  vehicles alive: %.1f on average, %d at most; peak memory %.1f MiB\n",
              static_cast<double>(vehicles) / kFrames, mostVehicles, static_cast<double>(usage.ru_maxrss) / 1024.0);
  std::printf("  ride: %.1f km, top speed %.0f, %d near passes, %lld coins, %d crashes, %d vehicles spawned\n",
              s.distance / 1000.0, s.topSpeed, s.nearPasses, s.coinsEarned, s.crashes, s.vehiclesSpawned);
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::SetStderrLevel(engine::LogLevel::None);
  std::vector<int> driveTypes;
  for (int i = 1; i < argc; ++i) driveTypes.push_back(std::atoi(argv[i]));
  if (driveTypes.empty()) driveTypes = {0, 1};
  for (int driveType : driveTypes) Ride(driveType);
  return 0;
}
