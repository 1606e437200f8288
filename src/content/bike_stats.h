#pragma once
// What the garage's stat bars show of a bike, worked out from its tuning (see bike_tuning.h for
// how the numbers ride): its top speed, how quickly it gets there, and how readily it leans into
// a turn. The bars compare the ten bikes with each other, so each figure becomes a fraction of
// the bar between a fifth (the table's lowest) and the whole (its highest).

#include <array>
#include <vector>

#include "content/bike_tuning.h"

namespace content {

struct BikeStats {
  float topSpeed = 0.0f;      // units per second on a clear road
  float acceleration = 0.0f;  // units per second, each second, to nine tenths of the top speed
  float handling = 0.0f;      // the lean step
};

BikeStats StatsOf(const BikeTuning& bike);

// Per bike: top speed, acceleration and handling as bar fractions.
std::vector<std::array<float, 3>> StatBars(const std::vector<BikeTuning>& bikes);

}  // namespace content
