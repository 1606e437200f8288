#pragma once
// Tallies of what happened on the road during this run of the game, over every ride: the run report
// and the autopilot read them. The components where each event happens count it; the distance and
// the top speed come from reading the ride's bike once a frame (ReadBike).

namespace ride {

class BikeController;

struct RideStats {
  int nearPasses = 0;
  int crashes = 0;
  long long coinsEarned = 0;
  int vehiclesSpawned = 0;
  // World units the player's bikes travelled, and the highest currentSpeed seen.
  double distance = 0.0;
  float topSpeed = 0.0f;

  static RideStats& Get();
  static void Reset();
  // Once a frame, by the game's loop: reads the scene's bike, if there is one.
  static void ReadBike();
  // Adds what `bike` travelled since the last reading; a different bike (a new ride) is a new trip.
  void Read(const BikeController& bike);

 private:
  const BikeController* lastBike_ = nullptr;
  float lastTrip_ = 0.0f;
};

}  // namespace ride
