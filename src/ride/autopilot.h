#pragma once
// The demo rider: rides the bike through the input system's on-screen operations only, as a
// player's thumbs would on the buttons (hold GAS, hold < or > and let go, BRAKE, WHEELIE, HORN).
// It watches the road the way a rider does: the traffic ahead (objects tagged "Traffic Car"), the
// road edges (tagged "Road") and its own bike's speed, and every few frames picks the line across
// the road with the most room ahead, preferring lines that pass close beside a vehicle for the
// near-pass coins. After a crash it presses WATCH on the revive offer and watches the video to
// its end; when no video comes it declines and rides again from the finish menu by reloading the
// ride.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace engine {
class Collider;
}

namespace ride {

class BikeController;
class GameManager;
class InputSystem;

class Autopilot : public engine::Component {
 public:
  // What the steer buttons pass to Steer while held (the bike's steerButtonInput); set by whoever
  // adds the rider, from the scene's buttons.
  float steerButtonInput = 0.012f;
  engine::Ref<InputSystem> input;
  engine::Ref<GameManager> manager;
  // A careful beginner instead: a wide berth round every vehicle, no hunting for near passes, the
  // brake early and long, no wheelies.
  bool cautious = false;

  // The line across the road the rider is heading for, and whether it is braking (for tests).
  float targetX() const { return targetX_; }
  bool braking() const { return braking_; }

  void Start() override;
  void Update() override;

 private:
  struct Vehicle {
    engine::Ref<engine::GameObject> object;
    float x = 0.0f, z = 0.0f;
    float halfWidth = 1.0f, halfLength = 2.0f;
    float speed = 0.0f;      // along the road
    float sideSpeed = 0.0f;  // across it, from the last two looks (lane changes move the body directly)
  };

  void Look(const BikeController& bike);
  void Plan(const BikeController& bike);
  void Ride(const BikeController& bike);
  void Steer(int direction);
  void SetThrottle(bool on);
  void SetBrake(bool on);
  void LetGo();
  void AfterCrash();
  // Seconds until the bike at `x`, riding at `speed`, meets the nearest vehicle in that line (large
  // when none).
  float TimeToMeet(const BikeController& bike, float x, float speed) const;
  bool SideIsClear(const BikeController& bike, float fromX, float toX) const;
  float SideRoom() const;
  float NearPassBonus(const BikeController& bike, float x) const;

  std::vector<Vehicle> traffic_;
  // Lists of each look, kept so that looking allocates nothing.
  std::vector<Vehicle> seen_;
  std::vector<engine::GameObject*> objects_;
  std::vector<engine::Collider*> colliders_;
  float roadLeft_ = -7.0f, roadRight_ = 7.0f;
  // The fastest the bike has gone on this ride: the speed the rider means to ride at.
  float cruise_ = 0.0f;
  float targetX_ = 0.0f;
  float lastLook_ = -1.0f;
  int steering_ = 0;  // -1 left held, 1 right held
  bool throttle_ = false;
  bool braking_ = false;
  bool horn_ = false;
  int frame_ = 0;
  float wheelieUntil_ = 0.0f;
  float nextWheelie_ = 6.0f;
  // After a crash: when the offer appeared, whether WATCH was pressed, when the finish menu appeared.
  float offerSince_ = -1.0f;
  bool watched_ = false;
  float finishSince_ = -1.0f;
};

}  // namespace ride
