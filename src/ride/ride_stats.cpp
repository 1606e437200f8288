#include "ride/ride_stats.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "ride/bike_controller.h"

namespace ride {

RideStats& RideStats::Get() {
  static RideStats stats;
  return stats;
}

void RideStats::Reset() { Get() = RideStats{}; }

void RideStats::ReadBike() {
  // Kept between frames so a ride costs one search, not one a frame.
  static engine::Ref<BikeController> bike;
  if (!bike) bike = engine::FindObjectOfType<BikeController>();
  if (bike) Get().Read(*bike);
}

void RideStats::Read(const BikeController& bike) {
  const float trip = bike.distanceTravelled;
  // A reloaded ride may put its new bike where the old one was: its trip meter starts again.
  const float travelled = (&bike != lastBike_ || trip < lastTrip_) ? trip : trip - lastTrip_;
  distance += travelled;
  lastBike_ = &bike;
  lastTrip_ = trip;
  topSpeed = std::max(topSpeed, bike.currentSpeed);
}

}  // namespace ride
