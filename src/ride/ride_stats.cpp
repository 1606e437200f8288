#include "ride/ride_stats.h"

namespace ride {

RideStats& RideStats::Get() {
  static RideStats stats;
  return stats;
}

void RideStats::Reset() { Get() = RideStats{}; }

void RideStats::AddTravel(double step, double seconds) {
  distance += step;
  time_ += seconds;
  if (marks_.empty() || distance - marks_.back().distance >= 1.0) marks_.push_back({time_, distance});
  // The earliest point less than a hundred units behind: the stall is the time since then.
  while (marks_.size() > 1 && marks_.front().distance <= distance - kStallDistance) marks_.pop_front();
  const double stalled = time_ - marks_.front().time;
  if (stalled > longestStall) longestStall = stalled;
}

}  // namespace ride
