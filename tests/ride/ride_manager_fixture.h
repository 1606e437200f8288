#pragma once
// A minimal ride for the ride manager and the crash: the hub (watched), the ride manager with its
// panels and texts, the input system's control group, a bike tagged "Player" as a template builds
// it, and traffic or road edges where a test wants them. Nothing has gravity, so a body moves only
// as the test or the bike makes it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/text.h"
#include "framework/plugin_manager.h"
#include "ride/bike_controller.h"
#include "ride/collision_controller.h"
#include "ride/game_manager.h"
#include "ride/input_system.h"
#include "ride/pause_menu.h"
#include "ride/vehicle_audio.h"
#include "support/test_world.h"
#include "traffic/vehicle_spawner.h"

namespace ride_manager_test {

using namespace engine;
using namespace ride;
using framework::RewardType_Quorvex;

// The offline hub, counting what the ride asks of it.
class RecordingHub : public framework::PluginManager {
 public:
  int levelCompleted = 0;
  int levelFailed = 0;
  std::vector<RewardType_Quorvex> rewarded;

  void ShowLevelCompletedInterstitialAd() override {
    ++levelCompleted;
    PluginManager::ShowLevelCompletedInterstitialAd();
  }
  void ShowLevelFailedInterstitialAd() override {
    ++levelFailed;
    PluginManager::ShowLevelFailedInterstitialAd();
  }
  void ShowRewardedVideoAd(RewardType_Quorvex placement) override {
    rewarded.push_back(placement);
    PluginManager::ShowRewardedVideoAd(placement);
  }
};

// Two seconds of silence under a name, so a test can tell which sound plays.
inline std::shared_ptr<AudioClip> Clip(const std::string& name) {
  return AudioClip::Create(name, 1, 8000, std::vector<float>(16000, 0.0f));
}

// Voices now sounding the clip.
inline int Sounding(const std::shared_ptr<AudioClip>& clip) {
  auto& backend = dynamic_cast<NullAudioBackend&>(AudioSystem::Get().backend());
  int n = 0;
  for (const NullVoice& v : backend.voices()) n += v.clip == clip && !v.finished;
  return n;
}

struct RideSettings {
  int driveType = 0;
  int coins = 0;
  float fxVolume = 0.7f;
  int checkpointTime = 30;
  Vector3 bikeAt{0.0f, 0.43f, 0.0f};
};

class RideWorld {
 public:
  testing_support::TestWorld world;
  RecordingHub* hub = nullptr;

  GameObject* healthImage = nullptr;
  GameObject* finishMenu = nullptr;
  GameObject* timeTrialMenu = nullptr;
  GameObject* hud[3] = {};
  GameObject* saveMe = nullptr;
  GameObject* controls = nullptr;
  ui::Text* totalScoreText = nullptr;
  ui::Text* endMenuScore = nullptr;
  ui::Text* timeCountText = nullptr;
  ui::Text* timeBonusText = nullptr;
  GameManager* manager = nullptr;
  InputSystem* input = nullptr;

  GameObject* bike = nullptr;
  Rigidbody* bikeBody = nullptr;
  BikeController* bikeController = nullptr;
  CollisionController* crash = nullptr;
  VehicleAudio* bikeAudio = nullptr;
  Animator* rider = nullptr;

  std::shared_ptr<AudioClip> collisionSound = Clip("collision");
  std::shared_ptr<AudioClip> deadSound = Clip("dead");
  std::shared_ptr<AudioClip> timeDownSound = Clip("time down");
  std::shared_ptr<AudioClip> windSound = Clip("wind");

  explicit RideWorld(const RideSettings& s = {}) {
    PlayerPrefs::SetInt("SelectedDriveType", s.driveType);
    PlayerPrefs::SetInt("Coins", s.coins);
    PlayerPrefs::SetFloat("FXVolume", s.fxVolume);
    hub = GameObject::Create("PluginManager")->AddComponent<RecordingHub>();

    healthImage = Panel("HealthImage", false);
    finishMenu = Panel("FinishMenu", false);
    timeTrialMenu = Panel("TimeTrialMenu", false);
    for (int i = 0; i < 3; ++i) hud[i] = Panel("Hud" + std::to_string(i + 1), true);
    saveMe = Panel("SaveMe", false);
    controls = Panel("Controls", true);
    totalScoreText = Label("TotalScore");
    endMenuScore = Label("EndMenuScore");
    timeCountText = Label("TimeCount");
    timeBonusText = Label("TimeBonus");

    manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->healthImage = healthImage;
    manager->finishMenu = finishMenu;
    manager->timeTrialMenu = timeTrialMenu;
    manager->totalScoreText = totalScoreText;
    manager->endMenuScore = endMenuScore;
    manager->timeCountText = timeCountText;
    manager->timeBonusText = timeBonusText;
    manager->OffWhenLvldone1 = hud[0];
    manager->OffWhenLvldone2 = hud[1];
    manager->OffWhenLvldone3 = hud[2];
    manager->SaveMeObj = saveMe;
    manager->timeDownSound = timeDownSound;
    manager->windSound = windSound;
    manager->checkpointTime = s.checkpointTime;

    input = GameObject::Create("InputSystem")->AddComponent<InputSystem>();
    input->controlsParent = controls;

    MakeBike(s.bikeAt);
  }

  // The first frame: every component starts, and the manager finds the bike at its end.
  void Begin() { world.Step(); }

  // A vehicle body tagged "Traffic Car", at rest unless given a velocity.
  GameObject* AddTrafficCar(const Vector3& at, const Vector3& velocity = Vec3::zero) {
    GameObject* car = GameObject::Create("Car");
    car->tag = "Traffic Car";
    car->transform()->SetPosition(at);
    auto* body = car->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetMass(1000.0f);
    car->AddComponent<BoxCollider>()->SetSize({2.0f, 1.5f, 4.0f});
    body->SetVelocity(velocity);
    return car;
  }

  // The pause menu beside the input system, with its panel, as the ride scene has it.
  PauseMenu* AddPauseMenu() {
    auto* pause = input->gameObject()->AddComponent<PauseMenu>();
    pause->pauseMenu = Panel("PausePanel", false);
    return pause;
  }

  // A static road edge along the road at x.
  GameObject* AddRoadEdge(float x) {
    GameObject* edge = GameObject::Create("Edge");
    edge->tag = "Road";
    edge->transform()->SetPosition({x, 0.5f, 0.0f});
    edge->AddComponent<BoxCollider>()->SetSize({1.0f, 2.0f, 400.0f});
    return edge;
  }

  // The contact the physics would report against `other` at `speed`.
  void Touch(GameObject* other, float speed) {
    Collision c;
    c.gameObject = other;
    c.relativeVelocity = Vector3(0.0f, 0.0f, -speed);
    crash->OnCollisionEnter(c);
  }

  bool Crashed() const { return !bikeController->enabled(); }
  bool Shown(const GameObject* panel) const { return panel->activeSelf(); }
  float EngineVolume() const { return bikeAudio->engineSource->volume(); }

 private:
  GameObject* Panel(const std::string& name, bool shown) {
    GameObject* panel = GameObject::Create(name);
    panel->SetActive(shown);
    return panel;
  }
  ui::Text* Label(const std::string& name) { return GameObject::Create(name)->AddComponent<ui::Text>(); }

  void MakeBike(const Vector3& at) {
    bike = GameObject::Create("Bike");
    bike->tag = "Player";
    bike->transform()->SetPosition(at);
    bikeBody = bike->AddComponent<Rigidbody>();
    bikeBody->SetUseGravity(false);
    bikeBody->SetMass(200.0f);
    bike->AddComponent<BoxCollider>()->SetSize({0.6f, 0.8f, 2.0f});
    bikeController = bike->AddComponent<BikeController>();
    bikeAudio = bike->AddComponent<VehicleAudio>();
    bikeAudio->EngineSound = Clip("engine");
    rider = GameObject::Create("Rider", bike->transform())->AddComponent<Animator>();
    rider->AddBool("Dead");
    crash = bike->AddComponent<CollisionController>();
    crash->collisionSound = collisionSound;
    crash->deadSound = deadSound;
    crash->deadAnimation = rider;
  }
};

// A spawner with two lane markers and one template, a little ahead of the bike.
inline traffic::VehicleSpawner* AddSpawner(std::vector<Ref<GameObject>>& spawned) {
  GameObject* root = GameObject::Create("VehicleSpawner");
  auto* spawner = root->AddComponent<traffic::VehicleSpawner>();
  spawner->DistanceFromPlayer = 200.0f;
  for (float x : {-3.0f, 3.0f}) {
    GameObject* line = GameObject::Create("Line", root->transform());
    line->transform()->SetLocalPosition({x, 0.75f, 0.0f});
    spawner->Lines.emplace_back(line->transform());
  }
  spawner->vehicles.push_back([&spawned] {
    GameObject* car = GameObject::Create("Spawned");
    car->tag = "Traffic Car";
    spawned.emplace_back(car);
    return car;
  });
  return spawner;
}

}  // namespace ride_manager_test
