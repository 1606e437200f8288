/*
 * Polls the running ride on each update and turns changes in the shared ride statistics into
 * leaderboard scores and achievements. A ride record opens when a game manager appears, is
 * followed until the finish menu shows, and is dropped once that manager is gone or replaced. The
 * statistics are running totals, so their opening values are saved and subtracted. Bike ownership
 * is polled only while no ride record is held.
 */
#include "content/player_achievements.h"

#include <algorithm>
#include <charconv>

#include "accounts/google_play_games_handler.h"
#include "content/bike_tuning.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/store/player_prefs.h"
#include "framework/plugin_manager.h"
#include "menus/pref_keys.h"
#include "ride/bike_controller.h"
#include "ride/game_manager.h"
#include "ride/ride_stats.h"

namespace content {
namespace {

using framework::PluginManager;

// "Level3" is level index 2; other names ride level 0's boards.
int LevelOf(const std::string& scene) {
  constexpr std::string_view kPrefix = "Level";
  int number = 0;
  if (scene.rfind(kPrefix, 0) != 0) return 0;
  // The rest of the name must be one positive number: "Level3" gives 2, while "Level3b" (stops
  // early), "Level" (nothing to parse) and "Level0" (not above zero) all give 0.
  const auto [end, ec] = std::from_chars(scene.data() + kPrefix.size(), scene.data() + scene.size(), number);
  return ec == std::errc() && end == scene.data() + scene.size() && number > 0 ? number - 1 : 0;
}

// The drive types whose countdown the rider races.
bool Timed(int driveType) { return driveType == 0 || driveType == 2; }

}  // namespace

void PlayerAchievements::Update() {
  ride::GameManager* manager = ride::GameManager::inst.get();
  // A ride left without its finish menu (the pause menu's way out) ends when its manager goes.
  if (ride_ && (!manager || ride_->manager.get() != manager)) {
    // A ride that already ended at its finish menu is skipped here, or its scores would be pushed
    // twice.
    if (!ride_->ended) End(*ride_, false);
    ride_.reset();
  }
  // Comes after the reset, so a manager that replaced another gets its own record in the same
  // update.
  if (manager && !ride_) Begin(manager);
  if (ride_) {
    // An ended record stays until its manager goes; without it, Begin would open a second ride on
    // the finish screen.
    if (!ride_->ended) Follow(*ride_);
    return;
  }
  if (engine::Time::unscaledTime() >= nextOwnershipCheck_) {
    nextOwnershipCheck_ = engine::Time::unscaledTime() + kOwnershipCheckSeconds;
    CheckOwnership();
  }
}

void PlayerAchievements::Begin(ride::GameManager* manager) {
  const ride::RideStats& stats = ride::RideStats::Get();
  Ride ride;
  ride.manager = manager;
  ride.level = LevelOf(engine::SceneManager::GetActiveScene().name);
  ride.timed = Timed(menus::keys::SelectedDriveType.Get());
  ride.nearPassesAtStart = stats.nearPasses;
  ride.revivesAtStart = stats.revives;
  ride.distanceAtStart = stats.distance;
  // Left at its default 0, the minimum could never rise and the calm-clock test would fail for
  // each ride.
  ride.lowestClock = manager->checkpointTime;
  ride_ = ride;
}

void PlayerAchievements::Follow(Ride& ride) {
  const ride::RideStats& stats = ride::RideStats::Get();
  ride::GameManager& manager = *ride.manager;
  ride.lowestClock = std::min(ride.lowestClock, manager.checkpointTime);
  if (stats.nearPasses > ride.nearPassesAtStart) Unlock("FirstNearPass");
  if (stats.revives > ride.revivesAtStart) Unlock("Revive");
  if (stats.distance - ride.distanceAtStart >= kLongRide) Unlock("Ride10km");
  const ride::BikeController* bike = manager.bikeController.get();
  // An update without a wheelie or without a bike clears the sum, so 3 s and 2 s with a break
  // between them do not make 5.
  ride.wheelieSeconds = bike && bike->isWheelie ? ride.wheelieSeconds + engine::Time::deltaTime() : 0.0;
  if (ride.wheelieSeconds >= kWheelieSeconds) Unlock("Wheelie5s");
  if (manager.finishMenu && manager.finishMenu->activeInHierarchy()) {
    End(ride, true);
    ride.ended = true;
  }
}

void PlayerAchievements::End(const Ride& ride, bool finished) {
  const ride::RideStats& stats = ride::RideStats::Get();
  const int nearPasses = stats.nearPasses - ride.nearPassesAtStart;
  // The cast drops the fraction, so 1234.9 is sent as 1234; the clamp stops a total that fell
  // below its opening value from giving a negative score.
  const auto distance = static_cast<int64_t>(std::max(0.0, stats.distance - ride.distanceAtStart));
  if (PluginManager* hub = PluginManager::Instance.get()) {
    if (const std::string id = ids.Leaderboard("distance", ride.level); !id.empty())
      hub->PushScoreToLeaderboard(id, distance);
    if (const std::string id = ids.Leaderboard("nearPasses", ride.level); !id.empty()) {
      hub->PushScoreToLeaderboard(id, nearPasses);
    }
  }
  const framework::GamesAchievementIds* hundred = ids.Achievement("NearPasses100");
  // Bypasses Unlock, whose once-only record would block the second ride's count: 30 passes and
  // then 45 are two separate increments.
  if (hundred && nearPasses > 0 && accounts::GooglePlayGamesHandler::Instance) {
    accounts::GooglePlayGamesHandler::Instance->IncrementAchievement(hundred->id, nearPasses);
  }
  if (finished && ride.timed && ride.lowestClock >= kCalmClock) Unlock("TimedRideCalm");
}

void PlayerAchievements::CheckOwnership() {
  if (bikeKeys_.empty()) {
    for (size_t n = 0; n < BikeTunings().size(); ++n) bikeKeys_.push_back(menus::keys::Bike(static_cast<int>(n)).name);
  }
  const auto owned = std::count_if(bikeKeys_.begin(), bikeKeys_.end(), [](const std::string& key) {
    return engine::PlayerPrefs::GetInt(key, menus::keys::kOff) == menus::keys::kOn;
  });
  if (owned >= 2) Unlock("SecondBike");
  // With no bikes, 0 owned would equal 0 keys, hence the empty test.
  if (!bikeKeys_.empty() && owned == static_cast<long>(bikeKeys_.size())) Unlock("EveryBike");
}

void PlayerAchievements::Unlock(std::string_view event) {
  if (reported_.find(event) != reported_.end()) return;
  const framework::GamesAchievementIds* achievement = ids.Achievement(std::string(event));
  // Returns before the event is recorded, so one that comes too early for the hub can still be
  // sent later.
  if (!achievement || !PluginManager::Instance) return;
  reported_.emplace(event);
  PluginManager::Instance->UnlockAchievment(achievement->id);
}

}  // namespace content
