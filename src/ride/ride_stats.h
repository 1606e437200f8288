#pragma once
// Tallies of what happened on the road during this run of the game, over every ride: the run report
// and the autopilot read them. The components where each event happens count it.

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

  static RideStats& Get();
  static void Reset();
};

}  // namespace ride
