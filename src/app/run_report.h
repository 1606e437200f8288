#pragma once
// The JSON summary a run writes with --report.

#include <filesystem>
#include <string>

#include "app/frame_time_stats.h"

namespace engine {
class Engine;
}

namespace app {

// The report as text: frames run, scenes visited, every stored preference, frame times (`stats`:
// wall time per frame; `work`: the same without the pacer's sleep), and the ride tallies (near
// passes, crashes, coins earned, distance in world units, top speed in world units per second,
// vehicles spawned).
std::string BuildReport(engine::Engine& engine, long long frames, const FrameStats& stats, const FrameStats& work);
// Written to a temporary name and renamed, so a reader never sees half a report.
bool WriteReport(const std::filesystem::path& file, const std::string& text);

}  // namespace app
