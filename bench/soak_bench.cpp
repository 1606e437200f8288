// The soak: a long simulated autopilot ride (an hour by default) in every ride level and drive
// type, each in a process of its own so that a crash of the game is counted rather than ending the
// soak, and each one's peak memory is its own. Per ride: whether the process came through, the
// bike's crashes and revives, the longest stall (the longest stretch of game time in which the
// bike did not get another hundred units down the road), the longest crawl (the longest time the
// bike rode on below half its top speed: one held up by a vehicle it does not get past still
// moves, so only this shows it), coins per minute, distance and peak RSS. Exits 1 when a ride's
// process died or a ride stalled or crawled for longer than the limit.
//
//   soak_bench [--minutes M] [--max-stall S] [--level NAME ...] [--drive-type N ...]
//     --minutes M       simulated minutes per ride (default 60; fractions allowed)
//     --max-stall S     the longest stall or crawl, in seconds, that still passes (default 30)
//     --level NAME      a level to ride (repeatable; default every level)
//     --drive-type N    a drive type to ride (repeatable; default 0 1 2 3)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "content/level_theme.h"
#include "engine/core/log.h"
#include "headless_ride.h"
#include "ride/bike_controller.h"

namespace {

constexpr double kFramesPerSecond = 60.0;

struct Options {
  double minutes = 60.0;
  double maxStall = 30.0;
  std::vector<std::string> levels;
  std::vector<int> driveTypes;
};

// What a ride's process hands back through its pipe.
struct Figures {
  int crashes = 0;
  int revives = 0;
  int nearPasses = 0;
  long long coins = 0;
  double distance = 0.0;
  double longestStall = 0.0;
  double longestCrawl = 0.0;
  double wallSeconds = 0.0;
};

struct Outcome {
  std::string level;
  int driveType = 0;
  bool cameThrough = false;
  std::string death;  // how the process ended when it did not come through
  Figures figures;
  double peakMiB = 0.0;
};

Figures Ride(const std::string& level, int driveType, long long frames) {
  double crawlSeconds = 0.0;
  engine::EngineConfig config = bench::HeadlessRideConfig("soak");
  const std::filesystem::path dir = config.dataDir;
  const auto start = std::chrono::steady_clock::now();
  {
    engine::Engine engine(std::move(config));
    bench::PrepareHeadlessRide(driveType);
    engine::SceneManager::LoadScene(level);
    engine::Ref<ride::BikeController> bike;
    long long crawl = 0, longestCrawl = 0;
    for (long long i = 0; i < frames; ++i) {
      engine.Frame();
      // Each ride scene brings its own bike; crashed or not yet started, it is not riding.
      if (!bike) bike = engine::FindObjectOfType<ride::BikeController>();
      const bool riding = bike && bike->enabled() && bike->currentSpeed > 0.0f;
      crawl = riding && bike->currentSpeed < ride::RideStats::Get().topSpeed * 0.5f ? crawl + 1 : 0;
      longestCrawl = std::max(longestCrawl, crawl);
    }
    crawlSeconds = static_cast<double>(longestCrawl) / kFramesPerSecond;
    engine.Shutdown();
  }
  std::filesystem::remove_all(dir);
  const ride::RideStats& s = ride::RideStats::Get();
  Figures f;
  f.crashes = s.crashes;
  f.revives = s.revives;
  f.nearPasses = s.nearPasses;
  f.coins = s.coinsEarned;
  f.distance = s.distance;
  f.longestStall = s.longestStall;
  f.longestCrawl = crawlSeconds;
  f.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return f;
}

Outcome RideInItsOwnProcess(const std::string& level, int driveType, long long frames) {
  Outcome out;
  out.level = level;
  out.driveType = driveType;
  int fds[2];
  if (pipe(fds) != 0) {
    out.death = std::string("no pipe: ") + std::strerror(errno);
    return out;
  }
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) {
    out.death = std::string("no fork: ") + std::strerror(errno);
    close(fds[0]);
    close(fds[1]);
    return out;
  }
  if (pid == 0) {
    close(fds[0]);
    const Figures f = Ride(level, driveType, frames);
    const bool written = write(fds[1], &f, sizeof f) == static_cast<ssize_t>(sizeof f);
    _exit(written ? 0 : 3);
  }
  close(fds[1]);
  Figures f;
  const bool read = ::read(fds[0], &f, sizeof f) == static_cast<ssize_t>(sizeof f);
  close(fds[0]);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  out.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  if (WIFSIGNALED(status)) {
    out.death =
        std::string("killed by signal ") + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !read) {
    out.death = "exited with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  } else {
    out.cameThrough = true;
    out.figures = f;
  }
  return out;
}

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return false;
    const char* v = argv[++i];
    if (a == "--minutes") {
      o.minutes = std::atof(v);
    } else if (a == "--max-stall") {
      o.maxStall = std::atof(v);
    } else if (a == "--level") {
      o.levels.emplace_back(v);
    } else if (a == "--drive-type") {
      o.driveTypes.push_back(std::atoi(v));
    } else {
      return false;
    }
  }
  return o.minutes > 0.0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) {
    std::fprintf(stderr, "usage: soak_bench [--minutes M] [--max-stall S] [--level NAME ...] [--drive-type N ...]\n");
    return 2;
  }
  engine::Log::SetStderrLevel(engine::LogLevel::None);
  if (o.levels.empty()) o.levels = {content::kLevel1, content::kLevel2, content::kLevel3};
  if (o.driveTypes.empty()) o.driveTypes = {0, 1, 2, 3};
  const long long frames = static_cast<long long>(o.minutes * 60.0 * kFramesPerSecond);

  std::printf("soak: %.1f simulated minutes (%lld frames at 60 a second) per ride, stall limit %.0f s\n", o.minutes,
              frames, o.maxStall);
  std::printf("%-7s %5s  %-7s %7s %7s %13s %13s %10s %9s %9s %8s\n", "level", "drive", "process", "crashes", "revives",
              "longest_stall", "longest_crawl", "coins/min", "km", "peak MiB", "wall s");
  bool ok = true;
  for (const std::string& level : o.levels) {
    for (int driveType : o.driveTypes) {
      const Outcome r = RideInItsOwnProcess(level, driveType, frames);
      if (!r.cameThrough) {
        ok = false;
        std::printf("%-7s %5d  DIED: %s\n", level.c_str(), driveType, r.death.c_str());
        continue;
      }
      const Figures& f = r.figures;
      const bool stalled = f.longestStall > o.maxStall;
      const bool crawled = f.longestCrawl > o.maxStall;
      ok = ok && !stalled && !crawled;
      std::printf("%-7s %5d  %-7s %7d %7d %12.1fs %12.1fs %10.0f %9.1f %9.1f %8.1f%s%s\n", level.c_str(), driveType,
                  "ok", f.crashes, f.revives, f.longestStall, f.longestCrawl, static_cast<double>(f.coins) / o.minutes,
                  f.distance / 1000.0, r.peakMiB, f.wallSeconds, stalled ? "  STALLED" : "",
                  crawled ? "  CRAWLED" : "");
      std::fflush(stdout);
    }
  }
  std::printf("%s\n", ok ? "soak passed" : "soak FAILED");
  return ok ? 0 : 1;
}
