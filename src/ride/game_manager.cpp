#include "ride/game_manager.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/store/player_prefs.h"
#include "framework/plugin_manager.h"
#include "ride/bike_controller.h"
#include "ride/collision_controller.h"
#include "ride/ride_stats.h"

namespace ride {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::SetShown;
using engine::ui::SetText;
using framework::PluginManager;

namespace {

std::string Seconds(int seconds) { return std::to_string(seconds) + " s"; }

// Drive types whose countdown the rider can see.
bool ShowsCountdown(int driveType) { return driveType == 0 || driveType == 2; }

}  // namespace

void GameManager::Awake() {
  inst = this;
  PlayerPrefs::SetInt("ONETIME", 1);
  PlayerPrefs::Save();
  // Normally the framework's start scene made the hub long ago; a ride started on its own makes it.
  PluginManager::EnsureExists()->SetReviveHandler([] {
    if (inst) inst->saveplayer();
  });
}

void GameManager::OnDestroy() {
  if (inst.get() != this) return;
  inst = nullptr;
  if (PluginManager::Instance) PluginManager::Instance->SetReviveHandler(nullptr);
}

void GameManager::Start() { StartCoroutine(StartSequence()); }

engine::Coroutine GameManager::StartSequence() {
  const bool countdownShown = ShowsCountdown(PlayerPrefs::GetInt("SelectedDriveType", 0));
  if (countdownShown) SetText(timeCountText, Seconds(checkpointTime));
  SetShown(timeTrialMenu, countdownShown);

  if (GameObject* player = GameObject::FindWithTag("Player")) {
    CollControlScript = player->GetComponent<CollisionController>();
  }
  if (!CollControlScript) engine::Log::Error("The ride has no CollisionController on an object tagged \"Player\"");

  audioSourceTime = gameObject()->AddComponent<engine::AudioSource>();
  audioSourceTime->loop = true;
  audioSourceTime->playOnAwake = false;
  audioSourceTime->SetSpatialBlend(0.0f);
  audioSourceTime->SetVolume(0.7f);
  audioSourceTime->SetClip(timeDownSound);

  audioSourceWind = gameObject()->AddComponent<engine::AudioSource>();
  audioSourceWind->loop = false;
  audioSourceWind->playOnAwake = false;
  audioSourceWind->SetClip(windSound);
  audioSourceWind->SetPitch(1.7f);
  audioSourceWind->SetSpatialBlend(0.0f);

  totalScore = PlayerPrefs::GetInt("Coins", 0);
  SetText(totalScoreText, std::to_string(totalScore));

  co_await engine::WaitForEndOfFrame{};
  bikeController = engine::FindObjectOfType<BikeController>();

  const int driveType = PlayerPrefs::GetInt("SelectedDriveType", 0);
  if (driveType == 1 || driveType == 3) co_return;

  // Runs until the scene goes: neither a crash nor the end of the ride stops it.
  for (;;) {
    co_await engine::WaitForSeconds(1.0);
    checkpointTime -= 1;
    SetText(timeCountText, Seconds(checkpointTime));
    if (checkpointTime < 10 && !ended_ && audioSourceTime && audioSourceTime->clip() && !audioSourceTime->isPlaying()) {
      audioSourceTime->Play();
    }
    // A hidden countdown never ends a ride: nobody can race a clock they cannot see.
    if (checkpointTime == 0 && countdownShown) TimeUp();
  }
}

void GameManager::TimeUp() {
  // A crashed bike leaves the ride to the revive offer; an ended ride is over already.
  if (!bikeController || !bikeController->enabled()) return;
  if (CollControlScript) CollControlScript->StopRide();
  EndGame();
}

void GameManager::AddScore(int Score) {
  if (audioSourceWind && windSound) audioSourceWind->PlayOneShot(windSound);
  const int speed = bikeController ? static_cast<int>(std::floor(bikeController->currentSpeed)) : 0;
  totalScore = totalScore + Score + speed;
  RideStats::Get().coinsEarned += Score + speed;
  PlayerPrefs::SetInt("Coins", totalScore);
  SetText(totalScoreText, std::to_string(totalScore));
}

void GameManager::CheckpointTime(int timeAdd) {
  checkpointTime = timeAdd;
  if (audioSourceTime) audioSourceTime->Stop();
}

void GameManager::EndGame() {
  ended_ = true;
  if (audioSourceTime) audioSourceTime->Stop();
  SetShown(healthImage, false);
  SetShown(OffWhenLvldone1, false);
  SetShown(OffWhenLvldone2, false);
  SetShown(OffWhenLvldone3, false);
  SetShown(finishMenu, true);
  SetText(endMenuScore, std::to_string(totalScore));
  if (PluginManager::Instance) PluginManager::Instance->ShowLevelCompletedInterstitialAd();
}

void GameManager::SaveMeFun() {
  if (PluginManager::Instance) {
    PluginManager::Instance->ShowRewardedVideoAd(framework::RewardType_Quorvex::WatchToResume);
  }
}

void GameManager::SaveMeClose() {
  if (CollControlScript) CollControlScript->CloseSaveMe();
}

void GameManager::saveplayer() {
  SetShown(OffWhenLvldone1, true);
  SetShown(OffWhenLvldone2, true);
  SetShown(OffWhenLvldone3, true);
  if (CollControlScript) CollControlScript->SaveMe();
}

}  // namespace ride
