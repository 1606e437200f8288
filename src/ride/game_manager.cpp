#include "ride/game_manager.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/store/player_prefs.h"
#include "framework/plugin_manager.h"
#include "ride/bike_controller.h"
#include "ride/collision_controller.h"
#include "ride/pause_menu.h"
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
  countdownShown_ = ShowsCountdown(PlayerPrefs::GetInt("SelectedDriveType", 0));
  if (timeCountText) countColor_ = timeCountText->color;
  if (countdownShown_) ShowCount();
  SetShown(timeTrialMenu, countdownShown_);
  if (timeBonusText) SetShown(timeBonusText->gameObject(), false);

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
    ShowCount();
    if (checkpointTime < 10 && !ended_ && audioSourceTime && audioSourceTime->clip() && !audioSourceTime->isPlaying()) {
      audioSourceTime->Play();
    }
    // A hidden countdown never ends a ride: nobody can race a clock they cannot see.
    if (checkpointTime == 0 && countdownShown_) TimeUp();
  }
}

void GameManager::ShowCount() {
  SetText(timeCountText, Seconds(checkpointTime));
  if (countdownShown_ && timeCountText) timeCountText->color = checkpointTime < 10 ? timeWarningColor : countColor_;
}

void GameManager::TimeUp() {
  if (ended_) return;
  RideStats::Get().timeUps++;
  if (bikeController && bikeController->enabled()) {
    // The bike stops where it is, with the traffic around it.
    if (CollControlScript) CollControlScript->StopRide();
    EndGame();
  } else if (CollControlScript) {
    // Crashed: the revive offer (or a revive on its way) gives way, since a revive would ride on
    // into a clock that has run out.
    CollControlScript->CloseSaveMe();
  } else {
    EndGame();
  }
}

void GameManager::Update() {
  if (timeBonusUntil_ >= 0.0 && engine::Time::time() >= timeBonusUntil_) {
    timeBonusUntil_ = -1.0;
    if (timeBonusText) SetShown(timeBonusText->gameObject(), false);
  }
}

void GameManager::LockPause(bool locked) {
  if (PauseMenu* pause = engine::FindObjectOfType<PauseMenu>()) pause->isFinished = locked;
}

void GameManager::AddScore(int Score) {
  if (audioSourceWind && windSound) audioSourceWind->PlayOneShot(windSound);
  const int speed = bikeController ? static_cast<int>(std::floor(bikeController->currentSpeed)) : 0;
  const int earned = engine::SaturatingAdd(Score, speed);
  totalScore = engine::SaturatingAdd(totalScore, earned);
  RideStats::Get().coinsEarned += earned;
  PlayerPrefs::SetInt("Coins", totalScore);
  SetText(totalScoreText, std::to_string(totalScore));
}

void GameManager::CheckpointTime(int timeAdd) {
  const int gained = timeAdd - checkpointTime;
  checkpointTime = timeAdd;
  if (audioSourceTime) audioSourceTime->Stop();
  RideStats::Get().checkpoints++;
  if (countdownShown_ && !ended_ && gained > 0 && timeBonusText) {
    SetText(timeBonusText, "+" + Seconds(gained));
    SetShown(timeBonusText->gameObject(), true);
    timeBonusUntil_ = engine::Time::time() + timeBonusShownFor;
  }
}

void GameManager::EndGame() {
  ended_ = true;
  LockPause(true);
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
  // A reward that arrives once the ride is over, or on its way out, revives nothing.
  if (ended_ || (CollControlScript && CollControlScript->ending())) return;
  SetShown(OffWhenLvldone1, true);
  SetShown(OffWhenLvldone2, true);
  SetShown(OffWhenLvldone3, true);
  if (CollControlScript) CollControlScript->SaveMe();
}

}  // namespace ride
