#pragma once
// Tallies of what happened on the road during this run of the game, over every ride: the run report
// and the autopilot read them. The components where each event happens count it.

#include <array>
#include <cstddef>

namespace ride {

struct RideStats {
  int nearPasses = 0;
  int crashes = 0;
  // Crashed rides put back on the road after a watched video.
  int revives = 0;
  long long coinsEarned = 0;
  int vehiclesSpawned = 0;
  // Checkpoints passed, and timed rides ended by their countdown.
  int checkpoints = 0;
  int timeUps = 0;
  // World units the player's bikes travelled, and the highest currentSpeed seen.
  double distance = 0.0;
  float topSpeed = 0.0f;
  // The longest stretch of game time in which the distance did not grow by kStallDistance: a bike
  // stuck behind a vehicle, or a ride standing still, shows here.
  static constexpr double kStallDistance = 100.0;
  double longestStall = 0.0;

  // A bike moved `step` units in `seconds` of game time.
  void AddTravel(double step, double seconds);

  static RideStats& Get();
  static void Reset();

 private:
  struct Mark {
    double time;
    double distance;
  };
  // Points of the last hundred units, one per unit travelled (so a stuck bike adds none), in a
  // ring with room for all of them: the tally runs every frame and allocates nothing.
  static constexpr size_t kMarks = 128;
  std::array<Mark, kMarks> marks_{};
  size_t firstMark_ = 0;
  size_t markCount_ = 0;
  double time_ = 0.0;
};

}  // namespace ride
