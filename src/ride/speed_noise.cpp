#include "ride/speed_noise.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/store/player_prefs.h"
#include "ride/bike_controller.h"

namespace ride {

namespace {

float Share(float value, float from, float to) {
  if (!(to > from)) return value >= to ? 1.0f : 0.0f;
  return std::clamp((value - from) / (to - from), 0.0f, 1.0f);
}

}  // namespace

void SpeedNoise::Start() {
  bike_ = GetComponent<BikeController>();
  if (!bike_) engine::Log::Error("SpeedNoise: no BikeController on the bike, the wind and tyres stay silent");
  fxVolume_ = std::max(0.0f, engine::PlayerPrefs::GetFloat("FXVolume", 0.0f));
  windSource = Loop(windClip);
  tyreSource = Loop(tyreClip);
  Update();
}

engine::Ref<engine::AudioSource> SpeedNoise::Loop(const std::shared_ptr<engine::AudioClip>& clip) {
  auto* source = gameObject()->AddComponent<engine::AudioSource>();
  source->SetClip(clip);
  source->loop = true;
  source->playOnAwake = false;
  source->SetVolume(0.0f);
  if (clip) source->Play();
  return source;
}

float SpeedNoise::WindLevel(float speed) const {
  const float share = Share(std::fabs(speed), 0.0f, windFullSpeed);
  return windVolume * share * share;
}

float SpeedNoise::TyreLevel(float speed) const {
  const float share = Share(std::fabs(speed), tyreStartSpeed, tyreFullSpeed);
  // Eased in, so the roar does not switch on at the start speed.
  return tyreVolume * share * share * (3.0f - 2.0f * share);
}

void SpeedNoise::Update() {
  // A crash switches the controller off (its speed then stays at the last reading); the pause
  // stops time.
  const bool riding = bike_ && bike_->enabled() && engine::Time::timeScale() > 0.0f;
  const float speed = riding ? bike_->currentSpeed : 0.0f;
  const float gain = riding ? fxVolume_ : 0.0f;
  const float windShare = Share(std::fabs(speed), 0.0f, windFullSpeed);
  if (windSource) {
    windSource->SetVolume(gain * WindLevel(speed));
    // Faster air sounds brighter as well as louder.
    windSource->SetPitch(0.7f + 0.6f * windShare);
  }
  if (tyreSource) {
    tyreSource->SetVolume(gain * TyreLevel(speed));
    tyreSource->SetPitch(0.6f + 0.8f * Share(std::fabs(speed), 0.0f, tyreFullSpeed));
  }
}

}  // namespace ride
