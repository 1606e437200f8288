#pragma once
// What the rider hears besides the engine: wind that rises with speed and the tyres' roar, which
// joins once the bike is rolling briskly. Both fall silent while the bike is down after a crash
// (its controller is off) and while the game is paused (time stands still), as the engine does.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace ride {

class BikeController;

class SpeedNoise : public engine::Component {
 public:
  std::shared_ptr<engine::AudioClip> windClip;
  std::shared_ptr<engine::AudioClip> tyreClip;
  engine::Ref<engine::AudioSource> windSource;
  engine::Ref<engine::AudioSource> tyreSource;
  // Wind grows with the square of the speed, as air resistance does, to windVolume at windFullSpeed.
  float windVolume = 0.6f;
  float windFullSpeed = 260.0f;
  // The tyres fade in from tyreStartSpeed and are at tyreVolume from tyreFullSpeed.
  float tyreVolume = 0.3f;
  float tyreStartSpeed = 15.0f;
  float tyreFullSpeed = 120.0f;

  void Start() override;
  void Update() override;

  // Volumes before "FXVolume" at `speed`, for a bike that is riding.
  float WindLevel(float speed) const;
  float TyreLevel(float speed) const;

 private:
  engine::Ref<engine::AudioSource> Loop(const std::shared_ptr<engine::AudioClip>& clip);

  engine::Ref<BikeController> bike_;
  float fxVolume_ = 0.0f;
};

}  // namespace ride
