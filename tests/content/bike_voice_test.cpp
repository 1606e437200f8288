// The garage's engines, checked by measurement: every bike its own voice, the idle notes apart and
// rising from the deepest twin to the highest four, the few-cylinder thump against the four's
// scream, and a gear change that cuts through.

#include "content/bike_voice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "content/bike_builder.h"
#include "content/bike_tuning.h"
#include "engine/audio/engine_voice.h"
#include "engine/audio/synth.h"
#include "ride/speed_noise.h"
#include "ride/vehicle_audio.h"
#include "support/sound_figures.h"
#include "support/test_world.h"

namespace content_test {
namespace {

using content::BikeTuning;
using testing_support::SoundFigures;

SoundFigures Figures(const std::string& voice) {
  const auto clip = content::BikeEngineSound(voice);
  return SoundFigures::Measure(clip->samples(), clip->frequency());
}

// Share of the spectrum's power below `hz`.
float PowerBelow(const std::string& voice, float hz) {
  const auto clip = content::BikeEngineSound(voice);
  return SoundFigures::PowerBelow(clip->samples(), clip->frequency(), hz);
}

size_t Rank(const std::string& voice) {
  const auto& voices = content::BikeVoices();
  return static_cast<size_t>(
      std::find_if(voices.begin(), voices.end(), [&](const auto& v) { return voice == v.name; }) - voices.begin());
}

TEST(BikeVoices, EveryBikeOfTheGarageHasAVoiceOfItsOwn) {
  testing_support::TestWorld world;
  std::set<std::string> used;
  for (const BikeTuning& bike : content::DefaultBikeTunings()) {
    EXPECT_LT(Rank(bike.voice), content::BikeVoices().size()) << bike.name << " has voice " << bike.voice;
    used.insert(bike.voice);
  }
  EXPECT_EQ(used.size(), content::DefaultBikeTunings().size());
  for (const auto& v : content::BikeVoices()) EXPECT_TRUE(v.voice.Valid()) << v.name;
}

TEST(BikeVoices, IdleNotesAreDistinctAndRiseFromTheDeepestToTheHighest) {
  // Each bike at idle plays its loop at PitchMin; ordered by voice, every note at least 10% (well
  // over a semitone) above the one before.
  std::vector<BikeTuning> bikes = content::DefaultBikeTunings();
  std::sort(bikes.begin(), bikes.end(), [](const auto& a, const auto& b) { return Rank(a.voice) < Rank(b.voice); });
  float previous = 0.0f;
  for (const BikeTuning& bike : bikes) {
    const SoundFigures f = Figures(bike.voice);
    const float idle = f.fundamentalHz * bike.PitchMin;
    EXPECT_GE(idle, previous * 1.1f) << bike.name << " (" << bike.voice << ") idles at " << idle << " Hz";
    EXPECT_GT(idle, 15.0f) << bike.name;
    previous = idle;
    // Loud enough, never clipping, looping without a click, at idle and at the top of the revs alike
    // (pitch only stretches the loop).
    EXPECT_EQ(f.clipped, 0) << bike.voice;
    EXPECT_LE(f.peak, engine::Synth::kPeak + 1e-4f) << bike.voice;
    // Changing bikes does not change the volume: every engine within 1 dB of the shared level.
    EXPECT_GE(f.rms, engine::RideSynth::kEngineRms * 0.891f) << bike.voice;
    EXPECT_LE(f.rms, engine::RideSynth::kEngineRms * 1.001f) << bike.voice;
    EXPECT_LE(f.seamBend, 1.0f) << bike.voice;
  }
}

TEST(BikeVoices, FewCylindersThumpWhereFoursScream) {
  float deepestFour = 1e9f, brightestThumper = 0.0f;
  float leastLowInThumper = 1.0f, mostLowInFour = 0.0f;
  for (const auto& v : content::BikeVoices()) {
    const float centroid = Figures(v.name).centroidHz;
    const float low = PowerBelow(v.name, 150.0f);
    if (v.voice.cylinders() <= 2) {
      brightestThumper = std::max(brightestThumper, centroid);
      leastLowInThumper = std::min(leastLowInThumper, low);
    } else if (v.voice.cylinders() == 4) {
      deepestFour = std::min(deepestFour, centroid);
      mostLowInFour = std::max(mostLowInFour, low);
    }
  }
  EXPECT_LT(brightestThumper, deepestFour);
  EXPECT_GT(leastLowInThumper, mostLowInFour);
}

TEST(BikeVoices, AnUnknownVoiceSoundsAsTheCommuterWithOneErrorLine) {
  testing_support::TestWorld world;
  const auto clip = content::BikeEngineSound("steam engine");
  ASSERT_NE(clip, nullptr);
  EXPECT_TRUE(world.HasLog("Bike voice \"steam engine\" is not known", engine::LogLevel::Error));
  EXPECT_EQ(clip->samples(), content::BikeEngineSound("commuter")->samples());
}

TEST(BikeVoices, ABuiltBikeCarriesItsVoiceWindAndTyres) {
  testing_support::TestWorld world;
  const BikeTuning tuning = content::DefaultBikeTunings()[6];
  engine::GameObject* bike = content::BuildBike(tuning);
  auto* audio = bike->GetComponent<ride::VehicleAudio>();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->EngineSound, content::BikeEngineSound(tuning.voice));
  EXPECT_EQ(audio->EngineSound->name(), "Engine " + tuning.voice);
  auto* noise = bike->GetComponent<ride::SpeedNoise>();
  ASSERT_NE(noise, nullptr);
  ASSERT_NE(noise->windClip, nullptr);
  ASSERT_NE(noise->tyreClip, nullptr);
  // One clip per voice, shared by every bike built with it.
  EXPECT_EQ(content::BuildBike(tuning)->GetComponent<ride::VehicleAudio>()->EngineSound, audio->EngineSound);
}

TEST(BikeVoices, TheGearChangeStandsOutOverTheEngine) {
  // At the first-run effects volume (0.7) the engine plays at 0.4 and the shift at gearVolume.
  testing_support::TestWorld world;
  for (const BikeTuning& tuning : content::DefaultBikeTunings()) {
    engine::GameObject* bike = content::BuildBike(tuning);
    const auto* audio = bike->GetComponent<ride::VehicleAudio>();
    const SoundFigures shift =
        SoundFigures::Measure(audio->gearShiftClip->samples(), audio->gearShiftClip->frequency());
    const float engine = (0.7f - 0.3f) * Figures(tuning.voice).peak;
    // Its peak at least 6 dB over the engine's.
    EXPECT_GE(audio->gearVolume * shift.peak, 2.0f * engine) << tuning.name;
    engine::Destroy(bike);
  }
}

}  // namespace
}  // namespace content_test
