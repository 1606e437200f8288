/*
 * The Gearbox coroutine alone changes currentGear, while Update turns that gear and the bike's
 * speed into GearFactor, then Revs, then the engine's pitch. Both sides measure speed through
 * SpeedShare, so shift points and pitch agree on where a gear begins and ends.
 */
#include "ride/vehicle_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/store/player_prefs.h"
#include "ride/bike_controller.h"

namespace ride {

using engine::Mathf;

void VehicleAudio::Start() {
  m_CarController = GetComponent<BikeController>();
  if (!m_CarController) engine::Log::Error("VehicleAudio: no BikeController on the bike, the gearbox stays in gear 0");

  gearSource = gameObject()->AddComponent<engine::AudioSource>();
  gearSource->loop = false;
  gearSource->playOnAwake = false;
  gearSource->SetVolume(gearVolume);

  engineSource = gameObject()->AddComponent<engine::AudioSource>();
  engineSource->SetClip(EngineSound);
  engineSource->loop = true;
  engineSource->playOnAwake = false;
  engineSource->Play();
  // A negative volume (no stored "FXVolume") plays silent.
  engineSource->SetVolume(engine::PlayerPrefs::GetFloat("FXVolume", 0.0f) - 0.3f);
  engineSource->SetSpatialBlend(0.43f);

  StartCoroutine(Gearbox());
}

// Without a controller the share is 0, which holds the gearbox in gear 0 and the revolutions at
// their lowest.
float VehicleAudio::SpeedShare() const {
  return m_CarController ? std::fabs(m_CarController->currentSpeed / nextGearSpeed) : 0.0f;
}

engine::Coroutine VehicleAudio::Gearbox() {
  for (;;) {
    co_await engine::WaitForSeconds(0.01);
    const float f = SpeedShare();
    const float g = 1.0f / static_cast<float>(totalGears);
    // With 7 gears over a speed of 300 each gear spans about 42.9, so gear 2 shifts up above 128.6
    // and down below 85.7.
    const float upLimit = g * static_cast<float>(currentGear + 1);

    // At most one change per pass, so a sudden change of speed walks through the gears.
    if (currentGear >= 1 && f < g * static_cast<float>(currentGear)) {
      co_await engine::WaitForNextFrame{};
      currentGear -= 1;
    } else if (f > upLimit && currentGear < totalGears - 1) {
      ChangeGear();
      if (m_CarController) m_CarController->ChangeGearAnimation();
      // The old gear stays in force during the delay, so the pitch holds near its top and drops
      // only when currentGear rises; no other shift can start meanwhile.
      co_await engine::WaitForSeconds(GearShiftDelay);
      currentGear += 1;
    }
  }
}

// A missing clip only silences the shift; Gearbox still changes gear.
void VehicleAudio::ChangeGear() {
  if (!gearShiftClip || !gearSource) return;
  gearSource->SetClip(gearShiftClip);
  gearSource->Play();
}

void VehicleAudio::Update() {
  // The gear factor is smoothed twice a frame: once here and once inside the revolutions.
  CalculateGearFactor();
  CalculateRevs();
  if (engineSource) {
    // The cap applies before pitchMultiplier, so a multiplier above 1 can exceed PitchMax.
    engineSource->SetPitch(std::min(PitchMax, (1.0f - Revs) * PitchMin + Revs * PitchMax) * pitchMultiplier);
  }
}

void VehicleAudio::CalculateGearFactor() {
  const float g = 1.0f / static_cast<float>(totalGears);
  // Position within the current gear: at speed 150 in gear 3 the share 0.5 lies midway between 3/7
  // and 4/7, giving 0.5.
  const float target =
      Mathf::InverseLerp(g * static_cast<float>(currentGear), g * static_cast<float>(currentGear + 1), SpeedShare());
  GearFactor = Mathf::Lerp(GearFactor, target, engine::Time::deltaTime() * 5.0f);
}

void VehicleAudio::CalculateRevs() {
  CalculateGearFactor();
  const float n = static_cast<float>(currentGear) / static_cast<float>(totalGears);
  // The floor of the revolutions rises with the gear, from 0 in gear 0 to about 0.67 in gear 3 and
  // 0.98 in gear 6, so later up-shifts drop the pitch less.
  const float low = 1.0f - (1.0f - n) * (1.0f - n);
  const float high = 1.0f;
  Revs = (1.0f - GearFactor) * low + GearFactor * high;
}

}  // namespace ride
