#pragma once
// The crash and the revive, on the player's bike. Every contact with the road edge or a traffic
// vehicle is tested against deadVelocity; a crash freezes the bike and the traffic, shows the
// crash overlay and the revive offer and asks the hub for the level-failed interstitial. The
// player's answer either puts the bike back in the middle of the road (SaveMe) or ends the ride at
// the finish menu (CloseSaveMe).
//
// Traffic vehicles are objects tagged "Traffic Car" with a rigid body; a vehicle the bike crashes
// into loses its own drive (TrafficCar) for good, one it only touches drives on. The crash pauses
// the scene's traffic spawner and the revive resumes it; a ride without one (drive types without
// traffic) simply skips that.

#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace traffic {
class VehicleSpawner;
}

namespace ride {

class GameManager;
class InputSystem;

class CollisionController : public engine::Component {
 public:
  std::shared_ptr<engine::AudioClip> collisionSound;
  std::shared_ptr<engine::AudioClip> deadSound;
  engine::Ref<engine::AudioSource> collisionSource;
  engine::Ref<engine::AudioSource> deadSource;
  // Relative impact speed above which a contact is a crash; exactly this speed is not.
  float deadVelocity = 30.0f;
  engine::Ref<GameManager> manager;
  engine::Ref<InputSystem> inputSystem;
  engine::Ref<traffic::VehicleSpawner> vehicleSpawner;
  engine::Ref<engine::Animator> deadAnimation;
  float respawnTime = 0.1f;
  // The floating near-pass text and where on the bike it appears.
  engine::Prefab scorePrefab;
  engine::Ref<engine::Transform> scorePosition;
  // The traffic frozen by the last crash.
  std::vector<engine::Ref<engine::GameObject>> trafficVehicles;

  void Dead();
  // The player's answers to the revive offer (through GameManager).
  void SaveMe();
  void CloseSaveMe();
  void SpawnScorePrefab(int score);

  // Stops the bike where it is, freezes the traffic around it and stops the spawner, as a crash
  // does, without the crash's overlay, sound and offer: the end of a timed ride whose time ran out.
  void StopRide();
  // The ride is on its way to the finish menu (declined, or out of time): no revive any more.
  bool ending() const { return ending_; }

  void Start() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  engine::Coroutine ReSpawning();
  engine::Coroutine EndSpawn();
  void FreezeBike();
  void FreezeTraffic();
  void ShowControls(bool shown);
  void SetEngineVolume(float volume);
  void SetSpawning(bool spawning);
  bool ending_ = false;
};

}  // namespace ride
