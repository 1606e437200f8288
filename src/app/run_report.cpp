/*
 * Gathers a run's results into one JSON text and puts it on disk. BuildReport draws on the engine,
 * the preference store, the ride tallies and the two framework reports, and touches no file.
 * WriteReport takes the finished text, so a failure there cannot leave a half-built report under
 * the final name.
 */
#include "app/run_report.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/framework_report.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/pref_service.h"
#include "ride/ride_stats.h"

namespace app {
namespace {

// The double whose shortest text is the float's shortest text, so 0.7f reports as 0.7.
double AsShortestDouble(float value) {
  char buffer[32];
  // to_chars writes no terminator, so one byte is held back for the one strtod needs.
  char* end = std::to_chars(buffer, buffer + sizeof buffer - 1, value).ptr;
  *end = '\0';
  // Widening 0.7f directly would print as 0.699999988079071.
  return std::strtod(buffer, nullptr);
}

}  // namespace

std::string BuildReport(engine::Engine& engine, long long frames, const FrameStats& stats, const FrameStats& work) {
  nlohmann::ordered_json report;
  report["frames"] = frames;
  report["scenes"] = engine.scenesVisited();
  // An explicit object makes an empty store write {} rather than null.
  nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
  for (const auto& entry : engine::PrefService::Of(engine).store().Entries()) {
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, float>) {
            prefs[entry.key] = AsShortestDouble(v);
          } else {
            prefs[entry.key] = v;
          }
        },
        entry.value);
  }
  report["prefs"] = prefs;
  // Three decimals match the histogram's finest step of 0.001 ms: 16.66667 becomes 16.667.
  auto round3 = [](double ms) { return std::round(ms * 1000.0) / 1000.0; };
  auto summary = [&](const FrameStats& s) {
    return nlohmann::ordered_json{{"median", round3(s.medianMs)}, {"p99", round3(s.p99Ms)}, {"max", round3(s.maxMs)}};
  };
  report["frame_ms"] = summary(stats);
  report["work_ms"] = summary(work);
  const ride::RideStats& ride = ride::RideStats::Get();
  auto round1 = [](double value) { return std::round(value * 10.0) / 10.0; };
  report["near_passes"] = ride.nearPasses;
  report["crashes"] = ride.crashes;
  report["revives"] = ride.revives;
  report["coins_earned"] = ride.coinsEarned;
  report["distance"] = round1(ride.distance);
  report["top_speed"] = round1(ride.topSpeed);
  report["vehicles_spawned"] = ride.vehiclesSpawned;
  report["longest_stall_s"] = round1(ride.longestStall);
  // A null result means the run had no hub, and the key is then left out altogether.
  if (auto framework = FrameworkReport(); !framework.is_null()) report["framework"] = std::move(framework);
  if (auto ads = AdsReport(); !ads.is_null()) report["ads"] = std::move(ads);
  // Keys and values come from the player's file and the command line, so any byte can be in
  // them; a byte that is not UTF-8 is written as U+FFFD and the report stays valid JSON.
  return report.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

bool WriteReport(const std::filesystem::path& file, const std::string& text) {
  // The temporary file sits beside the target, so the rename stays within one file system.
  const std::filesystem::path temp = file.string() + ".tmp";
  {
    // The inner block closes the stream before the rename, since some systems refuse to rename an
    // open file.
    std::ofstream out(temp, std::ios::trunc);
    out << text;
    // Flushing brings out errors such as a full disk while they can still be checked; the
    // destructor would swallow them.
    out.flush();
    if (!out) {
      engine::Log::Error("Could not write the report " + file.string());
      return false;
    }
  }
  std::error_code ec;
  // An earlier report under this name stays until the rename replaces it.
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    engine::Log::Error("Could not write the report " + file.string() + ": " + ec.message());
    return false;
  }
  return true;
}

}  // namespace app
