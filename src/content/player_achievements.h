#pragma once
// Binds the games service to the game: follows each ride and the garage, reports the ride's
// distance and near passes to the level's leaderboards when the ride ends, and unlocks the
// achievements when their events happen. It sits on the persistent "PluginManager" object, so it
// sees every scene; the identifiers are the deployment's.
//
// Events: "FirstNearPass", "NearPasses100" (incremental, the ride's near passes added at its end),
// "Wheelie5s" (one wheelie held 5 s of game time), "Ride10km" (10000 units in one ride),
// "SecondBike", "EveryBike" (ownership in the garage), "Revive" (back on the road after a crash),
// "TimedRideCalm" (a ride of a timed drive type that reaches the finish menu with its clock never
// below 5 s). Each achievement is reported at most once a run; the service ignores repeats.
//
// Reports go through the hub whether or not anyone is signed in: the service keeps what it cannot
// deliver yet.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/games_service_ids.h"

namespace ride {
class GameManager;
}

namespace content {

class PlayerAchievements : public engine::Component {
 public:
  static constexpr double kWheelieSeconds = 5.0;
  static constexpr double kLongRide = 10000.0;
  static constexpr int kCalmClock = 5;
  static constexpr double kOwnershipCheckSeconds = 0.5;

  framework::GamesServiceIds ids;

  void Update() override;

 private:
  struct Ride {
    engine::Ref<ride::GameManager> manager;
    int level = 0;
    bool timed = false;
    int nearPassesAtStart = 0;
    int revivesAtStart = 0;
    double distanceAtStart = 0.0;
    double wheelieSeconds = 0.0;
    int lowestClock = 0;
    bool ended = false;  // its finish menu came up and it was reported
  };

  void Begin(ride::GameManager* manager);
  void Follow(Ride& ride);
  void End(const Ride& ride, bool finished);
  void CheckOwnership();
  void Unlock(std::string_view event);

  std::optional<Ride> ride_;
  std::vector<std::string> bikeKeys_;
  double nextOwnershipCheck_ = 0.0;
  std::set<std::string, std::less<>> reported_;
};

}  // namespace content
