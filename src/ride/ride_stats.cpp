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
  auto at = [&](size_t i) -> Mark& { return marks_[(firstMark_ + i) % kMarks]; };
  if (markCount_ == 0 || distance - at(markCount_ - 1).distance >= 1.0) {
    // Marks are a unit apart, so the ring fills only if the window grows; the oldest goes first.
    if (markCount_ == kMarks) {
      firstMark_ = (firstMark_ + 1) % kMarks;
      --markCount_;
    }
    at(markCount_++) = {time_, distance};
  }
  // The earliest point less than a hundred units behind: the stall is the time since then.
  while (markCount_ > 1 && at(0).distance <= distance - kStallDistance) {
    firstMark_ = (firstMark_ + 1) % kMarks;
    --markCount_;
  }
  const double stalled = time_ - at(0).time;
  if (stalled > longestStall) longestStall = stalled;
}

}  // namespace ride
