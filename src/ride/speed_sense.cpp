#include "ride/speed_sense.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/quality_settings.h"
#include "engine/ui/rect_transform.h"

namespace ride {
namespace {

// 0 at `from`, 1 at `to`, smooth at both ends.
float Ramp(float value, float from, float to) {
  const float t = std::clamp((value - from) / std::max(1.0f, to - from), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

}  // namespace

void SpeedSense::Start() {
  rests_.clear();
  for (size_t i = 0; i < streaks.size(); ++i) {
    Rest rest;
    if (streaks[i]) {
      if (auto* rect = streaks[i]->GetComponent<engine::ui::RectTransform>()) {
        rest.x = rect->anchoredPosition.x;
        rest.y = rect->anchoredPosition.y;
      }
      streaks[i]->color.a = 0.0f;
    }
    // Spread over the loop so the streaks never move in step.
    rest.phase = std::fmod(static_cast<float>(i) * 0.618f, 1.0f);
    rests_.push_back(rest);
  }
}

void SpeedSense::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  // The bike is made after the scene starts, and again after a revive.
  if (!bike_) {
    engine::GameObject* player = engine::GameObject::FindWithTag("Player");
    if (!player) return;
    bike_ = player->transform();
    lastZ_ = bike_->position().z;
    return;
  }
  if (dt <= 0.0f) return;  // paused: the picture holds
  const float z = bike_->position().z;
  speed_ = std::fabs(z - lastZ_) / dt;
  lastZ_ = z;
  const float follow = std::min(1.0f, dt * 3.0f);
  rush_ += (Ramp(speed_, calmSpeed, fullSpeed) - rush_) * follow;
  streakRush_ += (Ramp(speed_, streakSpeed, fullSpeed) - streakRush_) * follow;
  if (view) view->fieldOfView = baseFieldOfView + widenBy * rush_;

  const float now = engine::Time::time();
  // The lowest quality level leaves the streaks out, for a slow machine; the lens still widens.
  const bool streaking = engine::QualitySettings::GetQualityLevel() > 0;
  for (size_t i = 0; i < streaks.size() && i < rests_.size(); ++i) {
    engine::ui::Image* streak = streaks[i].get();
    if (!streak) continue;
    const Rest& rest = rests_[i];
    const float loop = std::fmod(rest.phase + now * streakLoopsPerSecond, 1.0f);
    // Outward from the middle: streaks left of it run left, those right of it run right.
    const float outward = rest.x < 0.0f ? -1.0f : 1.0f;
    if (auto* rect = streak->GetComponent<engine::ui::RectTransform>())
      rect->anchoredPosition = {rest.x + outward * streakTravel * loop, rest.y};
    // Brightest mid-run, gone at both ends of it.
    streak->color.a = streaking ? 0.45f * streakRush_ * std::sin(loop * 3.14159265f) : 0.0f;
  }
}

}  // namespace ride
