// The run's longest stall: the longest stretch of game time in which the bikes did not get another
// hundred units down the road.

#include "ride/ride_stats.h"

#include <gtest/gtest.h>

namespace {

struct StallCase {
  const char* name;
  double unitsPerSecond;  // steady speed for the first 60 s
  double stuckSeconds;    // then crawling at 1 unit/s for this long
  double longest;
};

TEST(RideStatsStall, IsTheLongestTimeWithoutAHundredUnitsMore) {
  const StallCase cases[] = {
      {"a steady ride never stalls long", 50.0, 0.0, 2.0},
      // Forty seconds at a crawl, and the last 60 units before it.
      {"stuck behind a bus for 40 s", 50.0, 40.0, 41.2},
      {"crawling from the start", 1.0, 0.0, 60.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ride::RideStats stats;
    const double dt = 1.0 / 60.0;
    for (int i = 0; i < 60 * 60; ++i) stats.AddTravel(c.unitsPerSecond * dt, dt);
    for (int i = 0; i < static_cast<int>(c.stuckSeconds * 60); ++i) stats.AddTravel(1.0 * dt, dt);
    EXPECT_NEAR(stats.longestStall, c.longest, 0.1);
  }
}

}  // namespace
