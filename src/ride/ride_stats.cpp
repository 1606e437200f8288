#include "ride/ride_stats.h"

namespace ride {

RideStats& RideStats::Get() {
  static RideStats stats;
  return stats;
}

void RideStats::Reset() { Get() = RideStats{}; }

}  // namespace ride
