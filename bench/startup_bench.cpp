// The framework's start-up, launch to the first frame of the title menu, measured on the real
// game binary: offline, and online against the operations server on loopback (in this process).
// Each run is a fresh process on a fresh data folder, headless; the online path includes the house
// ad, which a headless run closes after two seconds of its fixed clock.
//
// Then the whole start as the game's own debug line tells it ("Start-up: ..."), from the start of
// the run to the first title-menu frame drawn: headless on a fresh and on a returning player's
// data folder, and in a 1280 x 720 window (Xvfb and Mesa's llvmpipe without a DISPLAY) with an
// empty and with a warm shader cache.
//
//   startup_bench [RUNS]    (default 10 per path)

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../tests/engine/render/virtual_display.h"
#include "ops-server/ops_server.h"

namespace {

struct Run {
  long long frames = -1;
  double ms = -1;
};

std::filesystem::path TempDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("ht-startup-bench-" + std::to_string(getpid())) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

Run Launch(const std::string& extra, const std::filesystem::path& dir) {
  const auto report = dir / "report.json";
  const std::string command = std::string("'") + HT_GAME_BINARY + "' --headless --frames 300 --log-level none --data-dir '" +
                              (dir / "data").string() + "' --report '" + report.string() + "' " + extra + " > /dev/null";
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(report);
  const auto j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.contains("framework")) return {};
  const auto& first = j["framework"]["start_to_first_scene"];
  return {first["frames"].get<long long>(), first["ms"].get<double>()};
}

void Print(const char* name, std::vector<Run> runs) {
  std::vector<double> ms;
  std::vector<long long> frames;
  for (const auto& r : runs) {
    if (r.frames < 0) continue;
    ms.push_back(r.ms);
    frames.push_back(r.frames);
  }
  if (ms.empty()) {
    std::printf("%-8s no run reached the title menu\n", name);
    return;
  }
  std::sort(ms.begin(), ms.end());
  std::sort(frames.begin(), frames.end());
  std::printf("%-8s %zu runs: frames median %lld, ms median %.1f (min %.1f, max %.1f)\n", name, ms.size(),
              frames[frames.size() / 2], ms[ms.size() / 2], ms.front(), ms.back());
}

// Milliseconds to the first title-menu frame from the game's start-up line; negative without one.
double StartUpMs(const std::string& extra, const std::filesystem::path& dataDir, const std::string& environment) {
  const std::string command = environment + " '" + HT_GAME_BINARY + "' --frames 10 --offline --log-level debug --data-dir '" +
                              dataDir.string() + "' " + extra + " 2>&1";
  FILE* out = popen(command.c_str(), "r");
  if (!out) return -1;
  double ms = -1;
  char line[4096];
  const std::string marker = ") after ";
  while (std::fgets(line, sizeof line, out)) {
    const std::string text(line);
    const size_t at = text.find(marker);
    if (text.find("Start-up:") != std::string::npos && at != std::string::npos) {
      ms = std::atof(text.c_str() + at + marker.size());
      std::fputs(line, stderr);
    }
  }
  pclose(out);
  return ms;
}

void PrintStartUps(const char* name, std::vector<double> ms) {
  std::erase_if(ms, [](double v) { return v < 0; });
  if (ms.empty()) {
    std::printf("%-22s no run reached the title menu\n", name);
    return;
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%-22s %zu runs: ms median %.1f (min %.1f, max %.1f)\n", name, ms.size(), ms[ms.size() / 2], ms.front(),
              ms.back());
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  ops::ServerOptions options;
  options.port = 0;
  options.data = TempDir("ops");
  std::string error;
  auto server = ops::OpsServer::Create(options, [](const std::string&) {}, error);
  if (!server) {
    std::fprintf(stderr, "startup_bench: the operations server did not start: %s\n", error.c_str());
    return 1;
  }
  server->Start();

  std::vector<Run> offline, online;
  for (int i = 0; i < runs; ++i) {
    offline.push_back(Launch("--offline", TempDir("offline-" + std::to_string(i))));
    online.push_back(Launch("--ops-url " + server->baseUrl(), TempDir("online-" + std::to_string(i))));
  }
  server->Stop();
  std::printf("Start-up to the title menu (headless, fresh data folder, fixed 1/60 s frames)\n");
  Print("offline", offline);
  Print("online", online);

  std::vector<double> fresh, returning, empty, warm;
  const auto returningDir = TempDir("returning");
  StartUpMs("--headless", returningDir, "");
  for (int i = 0; i < runs; ++i) {
    fresh.push_back(StartUpMs("--headless", TempDir("fresh-" + std::to_string(i)) / "data", ""));
    returning.push_back(StartUpMs("--headless", returningDir, ""));
  }
  std::printf("Whole start to the first title-menu frame, from the game's start-up line\n");
  PrintStartUps("headless, fresh folder", fresh);
  PrintStartUps("headless, returning", returning);
  if (!render_test::VirtualDisplay::Shared().available()) {
    std::printf("no display for the windowed runs: %s\n", render_test::VirtualDisplay::Shared().problem().c_str());
    return 0;
  }
  const auto warmCache = TempDir("shader-cache-warm");
  const std::string warmEnv = "MESA_SHADER_CACHE_DIR='" + warmCache.string() + "'";
  StartUpMs("", TempDir("window-prime") / "data", warmEnv);
  for (int i = 0; i < runs; ++i) {
    const auto emptyCache = TempDir("shader-cache-empty-" + std::to_string(i));
    empty.push_back(
        StartUpMs("", TempDir("window-empty-" + std::to_string(i)) / "data", "MESA_SHADER_CACHE_DIR='" + emptyCache.string() + "'"));
    warm.push_back(StartUpMs("", TempDir("window-warm-" + std::to_string(i)) / "data", warmEnv));
  }
  PrintStartUps("window, empty cache", empty);
  PrintStartUps("window, warm cache", warm);
  return 0;
}
