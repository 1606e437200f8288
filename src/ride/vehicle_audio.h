#pragma once
// The bike's sound: a looping engine whose pitch follows a simulated gearbox, a gear-change sound
// on every up-shift (which also twists the rider's throttle hand), and the horn clip that the input
// system plays.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace ride {

class BikeController;

class VehicleAudio : public engine::Component {
 public:
  std::shared_ptr<engine::AudioClip> EngineSound;
  engine::Ref<engine::AudioSource> gearSource;
  engine::Ref<engine::AudioSource> engineSource;
  std::shared_ptr<engine::AudioClip> gearShiftClip;
  std::shared_ptr<engine::AudioClip> horn;
  float gearVolume = 1.0f;
  float pitchMultiplier = 1.0f;
  float PitchMin = 0.7f;
  float PitchMax = 1.7f;
  engine::Ref<BikeController> m_CarController;
  int totalGears = 7;
  // Seconds between the start of an up-shift and the new gear taking effect.
  float GearShiftDelay = 0.3f;
  // The speed at the top of the gear range.
  float nextGearSpeed = 300.0f;
  int currentGear = 0;
  float GearFactor = 0.0f;
  float Revs = 0.0f;

  // Plays the gear-change sound.
  void ChangeGear();

  void Start() override;
  void Update() override;

 private:
  engine::Coroutine Gearbox();
  // |speed / nextGearSpeed|: where the bike's speed lies in the whole gear range.
  float SpeedShare() const;
  void CalculateGearFactor();
  void CalculateRevs();
};

}  // namespace ride
