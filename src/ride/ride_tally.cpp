/*
 * Coins, distance and near passes are the run-wide RideStats totals minus the copy taken in Start,
 * so a RideStats::Reset in mid-ride would turn them negative. Update polls for the bike's speed
 * and for the finish menu, and Finish runs once, after which the top speed is frozen.
 */
#include "ride/ride_tally.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/store/player_prefs.h"
#include "ride/bike_controller.h"
#include "ride/readouts.h"

namespace ride {

long long RideTally::coins() const { return RideStats::Get().coinsEarned - start_.coinsEarned; }

double RideTally::distance() const { return RideStats::Get().distance - start_.distance; }

int RideTally::nearPasses() const { return RideStats::Get().nearPasses - start_.nearPasses; }

void RideTally::Start() {
  start_ = RideStats::Get();
  scene_ = engine::SceneManager::GetActiveScene().name;
}

void RideTally::Update() {
  if (finished_) return;
  // The bike is made after the scene starts, and again after a revive.
  if (!bike_) {
    if (engine::GameObject* player = engine::GameObject::FindWithTag("Player"))
      bike_ = player->GetComponent<BikeController>();
  }
  // The peak is kept here because a maximum over the whole run, unlike a sum, cannot be split into
  // rides by subtraction.
  if (bike_) topSpeed_ = std::max(topSpeed_, bike_->currentSpeed);
  if (finishMenu && finishMenu->activeSelf()) Finish();
}

void RideTally::Finish() {
  finished_ = true;
  const float ridden = static_cast<float>(distance());
  const float best = engine::PlayerPrefs::GetFloat(BestKey(scene_), 0.0f);
  // Equalling the stored best is not a new one, and an infinite or NaN distance is never stored.
  newBest_ = std::isfinite(ridden) && ridden > best;
  if (newBest_) engine::PlayerPrefs::SetFloat(BestKey(scene_), ridden);
  engine::ui::SetText(coinsText, "+" + std::to_string(coins()));
  engine::ui::SetText(distanceText, Kilometres(ridden) + " KM");
  engine::ui::SetText(topSpeedText, WholeNumber(topSpeed_) + " KMH");
  engine::ui::SetText(nearPassesText, std::to_string(nearPasses()));
  engine::ui::SetText(bestText, Kilometres(std::max(best, ridden)) + " KM");
  if (newBestBadge) newBestBadge->SetActive(newBest_);
}

}  // namespace ride
