// Prints what the synthesised sounds measure, for reading without listening: every bike's engine
// voice at idle and at the top of its revs (pitch PitchMin and PitchMax of the bike table), the
// wind and tyre loops, and the one-shots. RMS and peak are of full-scale samples (1 = 0 dBFS);
// "seam" is the bend across a loop's join against the sharpest bend near it (at most 1 joins
// cleanly); "f0" is the lowest spectral line within 10 dB of the strongest (for noise, the slow
// swell of its gusts rather than a pitch).

#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "content/bike_tuning.h"
#include "content/bike_voice.h"
#include "engine/audio/engine_voice.h"
#include "engine/audio/synth.h"
#include "support/sound_figures.h"

namespace {

float Db(float amplitude) { return amplitude > 0.0f ? 20.0f * std::log10(amplitude) : -INFINITY; }

void Row(const std::string& name, const std::shared_ptr<engine::AudioClip>& clip, bool loops) {
  const testing_support::SoundFigures f = testing_support::SoundFigures::Measure(clip->samples(), clip->frequency());
  std::printf(
      "%-14s %6.2f s  peak %5.3f  rms %5.3f (%6.1f dBFS)  crest %5.1f dB  clipped %d  seam %s  f0 %7.1f Hz  "
      "centroid %7.1f Hz\n",
      name.c_str(), clip->length(), f.peak, f.rms, Db(f.rms), Db(f.peak) - Db(f.rms), f.clipped,
      loops ? (f.seamBend <= 1.0f ? "clean" : "CLICK") : "  -  ", f.fundamentalHz, f.centroidHz);
}

}  // namespace

int main() {
  std::printf("Engine voices (clip at pitch 1):\n");
  for (const content::NamedVoice& v : content::BikeVoices()) {
    const auto clip = content::BikeEngineSound(v.name);
    const auto start = std::chrono::steady_clock::now();
    clip->samples();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Row(v.name, clip, true);
    std::printf("%-14s cylinders %d, power below 150 Hz %4.1f%%, made in %.1f ms\n", "", v.voice.cylinders(),
                100.0f * testing_support::SoundFigures::PowerBelow(clip->samples(), clip->frequency(), 150.0f), ms);
  }
  std::printf("\nBikes, engine line at idle and at the top of the revs:\n");
  for (const content::BikeTuning& bike : content::DefaultBikeTunings()) {
    const auto clip = content::BikeEngineSound(bike.voice);
    const float f0 = testing_support::SoundFigures::Measure(clip->samples(), clip->frequency()).fundamentalHz;
    std::printf("%-14s %-11s idle %6.1f Hz  top %6.1f Hz\n", bike.name.c_str(), bike.voice.c_str(), f0 * bike.PitchMin,
                f0 * bike.PitchMax);
  }
  std::printf("\nOther sounds:\n");
  Row("Wind", engine::RideSynth::WindLoop(), true);
  Row("Tyres", engine::RideSynth::TyreLoop(), true);
  Row("GearClick", engine::Synth::GearClick(), false);
  Row("Horn", engine::Synth::Horn(), false);
  Row("Whoosh", engine::Synth::Whoosh(), false);
  Row("Crash", engine::Synth::Crash(), false);
  return 0;
}
