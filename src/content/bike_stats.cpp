/*
 * Reduces each bike's tuning to three figures and scales them for display. StatBars calls StatsOf
 * for each bike, then stretches each figure separately between its lowest and highest in the list,
 * so a bar means something only beside the others.
 */
#include "content/bike_stats.h"

#include <algorithm>

namespace content {
namespace {

constexpr float kShortestBar = 0.2f;

}  // namespace

BikeStats StatsOf(const BikeTuning& bike) {
  BikeStats stats;
  // For mass 275, drag 4 and moveSpeed 75000: resistance 6600, top speed 825000 / 6600 = 125, time
  // 2.5 + 0.575 s, acceleration about 36.6.
  const float resistance = 6.0f * bike.mass * bike.drag;
  stats.topSpeed = resistance > 0.0f ? 11.0f * bike.moveSpeed / resistance : 0.0f;
  // The throttle's ramp, then the drag's approach to the top speed (nine tenths after 2.3 / drag).
  const float seconds = bike.moveSpeed / 30000.0f + (bike.drag > 0.0f ? 2.3f / bike.drag : 0.0f);
  stats.acceleration = seconds > 0.0f ? 0.9f * stats.topSpeed / seconds : 0.0f;
  stats.handling = bike.leanValue;
  return stats;
}

std::vector<std::array<float, 3>> StatBars(const std::vector<BikeTuning>& bikes) {
  std::vector<std::array<float, 3>> raw;
  for (const BikeTuning& bike : bikes) {
    const BikeStats s = StatsOf(bike);
    raw.push_back({s.topSpeed, s.acceleration, s.handling});
  }
  std::vector<std::array<float, 3>> bars(raw.size());
  for (size_t stat = 0; stat < 3; ++stat) {
    float low = 0.0f, high = 0.0f;
    for (size_t i = 0; i < raw.size(); ++i) {
      low = i == 0 ? raw[i][stat] : std::min(low, raw[i][stat]);
      high = i == 0 ? raw[i][stat] : std::max(high, raw[i][stat]);
    }
    for (size_t i = 0; i < raw.size(); ++i) {
      const float spread = high - low;
      // With handling from 0.40 to 0.52, 0.46 gives 0.2 + 0.8 x 0.5 = 0.6. A lone bike or equal
      // figures leave no spread to divide by and fill the bar.
      bars[i][stat] = spread > 0.0f ? kShortestBar + (1.0f - kShortestBar) * (raw[i][stat] - low) / spread : 1.0f;
    }
  }
  return bars;
}

}  // namespace content
