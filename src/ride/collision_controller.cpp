/*
 * Turns contacts of the bike into crashes and carries a crash on to a revive or to the finish
 * menu. OnCollisionEnter calls Dead on a hard hit, which freezes bike, traffic and spawner and
 * puts up the offer. SaveMe then starts ReSpawning, which undoes those steps, while CloseSaveMe
 * starts EndSpawn, which leads to GameManager::EndGame. Both ways share ending_: once set it stays
 * set, and it stops a revive that is still waiting.
 */
#include "ride/collision_controller.h"

#include <string>

#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/player_prefs.h"
#include "engine/text/text_mesh.h"
#include "framework/plugin_manager.h"
#include "ride/bike_controller.h"
#include "ride/game_manager.h"
#include "ride/input_system.h"
#include "ride/ride_stats.h"
#include "ride/vehicle_audio.h"
#include "traffic/traffic_car.h"
#include "traffic/vehicle_spawner.h"

namespace ride {

using engine::GameObject;
using engine::Rigidbody;
using engine::SetShown;

namespace {

void SetKinematic(GameObject* object, bool kinematic) {
  if (auto* body = object->GetComponent<Rigidbody>()) body->SetIsKinematic(kinematic);
}

engine::Ref<engine::AudioSource> MakeSource(GameObject* owner, float volume) {
  auto* source = owner->AddComponent<engine::AudioSource>();
  source->SetSpatialBlend(0.0f);
  source->playOnAwake = false;
  source->SetVolume(volume);
  return source;
}

// A missing source or clip means silence, so sounds can be left unset.
void PlayOnce(const engine::Ref<engine::AudioSource>& source, const std::shared_ptr<engine::AudioClip>& clip) {
  if (source && clip) source->PlayOneShot(clip);
}

}  // namespace

void CollisionController::Start() {
  manager = engine::FindObjectOfType<GameManager>();
  inputSystem = engine::FindObjectOfType<InputSystem>();
  vehicleSpawner = engine::FindObjectOfType<traffic::VehicleSpawner>();
  collisionSource = MakeSource(gameObject(), 1.0f);
  deadSource = MakeSource(gameObject(), 0.7f);
}

void CollisionController::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject) return;
  const bool road = collision.gameObject->CompareTag("Road");
  const bool traffic = collision.gameObject->CompareTag("Traffic Car");
  if (!road && !traffic) return;
  PlayOnce(collisionSource, collisionSound);
  // The length counts all directions together: 18 sideways and 24 along the road make exactly 30,
  // which at the default deadVelocity is still no crash.
  const bool crash = collision.relativeVelocity.magnitude() > deadVelocity;
  if (crash) Dead();
  // The vehicle the bike crashed into stops driving for good. One merely touched drives on: with
  // its drive off it would be a dead weight that a bike resting on its back pushes at walking pace,
  // and the ride would stall behind it.
  if (traffic && crash) {
    if (auto* car = collision.gameObject->GetComponentInParent<traffic::TrafficCar>()) car->SetEnabled(false);
  }
}

void CollisionController::Dead() {
  // CrashMoment watches this count and starts its sparks and jolt when it rises.
  RideStats::Get().crashes++;
  if (manager) SetShown(manager->healthImage, true);
  if (deadAnimation) deadAnimation->SetBool("Dead", true);
  FreezeBike();
  PlayOnce(deadSource, deadSound);
  FreezeTraffic();
  SetSpawning(false);
  if (manager) {
    // ReSpawning unlocks it again; after a declined offer EndGame keeps the pause locked.
    manager->LockPause(true);
    SetShown(manager->SaveMeObj, true);
  }
  if (framework::PluginManager::Instance) framework::PluginManager::Instance->ShowLevelFailedInterstitialAd();
}

void CollisionController::StopRide() {
  // From here GameManager::saveplayer refuses a late reward and CloseSaveMe returns at once, so
  // the finish menu is left to the caller.
  ending_ = true;
  FreezeBike();
  FreezeTraffic();
  SetSpawning(false);
}

void CollisionController::FreezeBike() {
  if (auto* bike = GetComponent<BikeController>()) bike->SetEnabled(false);
  SetKinematic(gameObject(), true);
  SetEngineVolume(0.0f);
}

void CollisionController::FreezeTraffic() {
  // ReSpawning releases the bodies in this list, so vehicles gathered at an earlier crash must not
  // linger in it.
  trafficVehicles.clear();
  for (GameObject* car : GameObject::FindGameObjectsWithTag("Traffic Car")) {
    trafficVehicles.emplace_back(car);
    SetKinematic(car, true);
  }
}

void CollisionController::SaveMe() {
  if (manager) SetShown(manager->SaveMeObj, false);
  StartCoroutine(ReSpawning());
}

void CollisionController::CloseSaveMe() {
  // Declined, or out of time, once: the finish menu comes once.
  if (ending_) return;
  // Set before the coroutine starts: a second call returns above, and a ReSpawning still in its
  // wait quits when it wakes.
  ending_ = true;
  if (manager) SetShown(manager->SaveMeObj, false);
  StartCoroutine(EndSpawn());
}

// Undoes Dead step by step after respawnTime. If it quits because the offer was closed meanwhile,
// EndSpawn shows the controls it hid.
engine::Coroutine CollisionController::ReSpawning() {
  PlayOnce(collisionSource, collisionSound);
  ShowControls(false);
  co_await engine::WaitForSeconds(respawnTime);
  // The clock ran out meanwhile: the ride ends instead.
  if (ending_) co_return;
  RideStats::Get().revives++;
  ShowControls(true);

  // Back to the middle of the road, where it crashed along it.
  engine::Vector3 position = transform()->position();
  position.x = 0.0f;
  auto* body = GetComponent<Rigidbody>();
  // The bike is moved while still kinematic; its body is released further down, once it is in its
  // new place.
  if (body) {
    body->SetPosition(position);
  } else {
    transform()->SetPosition(position);
  }

  if (manager) SetShown(manager->healthImage, false);
  if (deadAnimation) deadAnimation->SetBool("Dead", false);
  // The engine comes back 0.3 below the stored volume: 0.8 gives 0.5.
  SetEngineVolume(engine::PlayerPrefs::GetFloat("FXVolume", 0.0f) - 0.3f);
  if (auto* bike = GetComponent<BikeController>()) {
    bike->SetEnabled(true);
    bike->speedFactor = 0.0f;
  }
  if (body) body->SetIsKinematic(false);
  // Traffic removed while the bike lay on the road is simply gone.
  for (const auto& car : trafficVehicles) {
    // Only the body is released: a vehicle whose TrafficCar the crash disabled keeps it disabled.
    if (car) SetKinematic(car.get(), false);
  }
  SetSpawning(true);
  if (manager) manager->LockPause(false);
}

// Bike and traffic stay frozen and the pause stays locked; only the controls are brought back
// before the finish menu.
engine::Coroutine CollisionController::EndSpawn() {
  PlayOnce(collisionSource, collisionSound);
  ShowControls(false);
  co_await engine::WaitForSeconds(respawnTime);
  ShowControls(true);
  if (manager) manager->EndGame();
}

// A score of 25 reads 25 + on the popup.
void CollisionController::SpawnScorePrefab(int score) {
  if (!scorePrefab || !scorePosition) return;
  GameObject* popup = engine::Instantiate(scorePrefab, scorePosition->position(), scorePosition->rotation());
  if (!popup) return;
  if (auto* label = popup->GetComponentInChildren<engine::TextMesh>()) label->text = std::to_string(score) + " +";
}

void CollisionController::ShowControls(bool shown) {
  // A keyboard rider has no on-screen controls to get back.
  if (inputSystem) SetShown(inputSystem->controlsParent, shown && !inputSystem->useKeyboard);
}

void CollisionController::SetSpawning(bool spawning) {
  if (vehicleSpawner) vehicleSpawner->isActive = spawning;
}

void CollisionController::SetEngineVolume(float volume) {
  auto* audio = GetComponent<VehicleAudio>();
  if (audio && audio->engineSource) audio->engineSource->SetVolume(volume);
}

}  // namespace ride
