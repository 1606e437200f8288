// Synthesised ride sounds checked by measurement, since nobody can listen: the measuring tool
// itself on sounds whose figures are known, engine voices whose lowest line is where the firing
// order puts it, and loops that never clip and join without a click.

#include "engine/audio/engine_voice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/audio/synth.h"
#include "support/sound_figures.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::SoundFigures;

namespace {

constexpr int kRate = Synth::kSampleRate;

std::vector<float> Sine(float hz, float amplitude, int samples) {
  std::vector<float> out(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i) out[i] = amplitude * std::sin(6.2831853f * hz * static_cast<float>(i) / kRate);
  return out;
}

TEST(SoundFigures, MeasuresASoundWhoseFiguresAreKnown) {
  // A 100 Hz tone with a quieter 300 Hz above it, exactly 50 periods long.
  std::vector<float> tone = Sine(100.0f, 0.5f, kRate / 2);
  const std::vector<float> third = Sine(300.0f, 0.1f, kRate / 2);
  for (size_t i = 0; i < tone.size(); ++i) tone[i] += third[i];
  const SoundFigures f = SoundFigures::Measure(tone, kRate);
  EXPECT_NEAR(f.fundamentalHz, 100.0f, 0.01f);
  EXPECT_NEAR(f.rms, std::sqrt((0.25f + 0.01f) / 2.0f), 0.002f);
  EXPECT_NEAR(f.peak, 0.5f, 0.1f);
  EXPECT_EQ(f.clipped, 0);
  EXPECT_LE(f.seamBend, 1.0f);
  // Power-weighted: 0.25 at 100 Hz and 0.01 at 300 Hz.
  EXPECT_NEAR(f.centroidHz, (0.25f * 100.0f + 0.01f * 300.0f) / 0.26f, 1.0f);

  const std::vector<float> spectrum = SoundFigures::LoopSpectrum(tone, kRate, 400.0f);
  ASSERT_EQ(spectrum.size(), 201u);  // 2 Hz lines up to 400 Hz
  EXPECT_NEAR(spectrum[50], 0.5f, 0.001f);
  EXPECT_NEAR(spectrum[150], 0.1f, 0.001f);
  EXPECT_NEAR(spectrum[80], 0.0f, 0.001f);
}

TEST(SoundFigures, FindsClippingAndABadJoin) {
  // Cut mid-period, the loop jumps from the top of the wave back to its start.
  std::vector<float> cut = Sine(100.0f, 1.2f, kRate / 2 - 110);
  const SoundFigures f = SoundFigures::Measure(cut, kRate);
  EXPECT_GT(f.clipped, 0);
  EXPECT_GT(f.seamBend, 1.0f);
}

struct VoiceCase {
  const char* name;
  EngineVoice voice;
  // The line the firing order should put lowest: the whole cycle for a single or an uneven twin,
  // the firing rate for cylinders firing evenly.
  bool lowestIsCycle;
};

EngineVoice Make(std::vector<float> angles, float crankHz, float exhaustHz, float thump) {
  EngineVoice v;
  v.firingAngles = std::move(angles);
  v.crankHz = crankHz;
  v.exhaustHz = exhaustHz;
  v.thump = thump;
  return v;
}

class EngineVoiceLoop : public ::testing::TestWithParam<VoiceCase> {};

TEST_P(EngineVoiceLoop, SoundsItsFiringOrderWithoutClippingAndLoopsCleanly) {
  const VoiceCase& c = GetParam();
  const auto clip = RideSynth::EngineVoiceLoop(c.voice, c.name);
  ASSERT_NE(clip, nullptr);
  EXPECT_FALSE(clip->made());
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_NEAR(clip->length(), 0.5f, 0.03f);
  const std::vector<float>& s = clip->samples();
  ASSERT_EQ(static_cast<int>(s.size()), clip->frameCount());

  const SoundFigures f = SoundFigures::Measure(s, kRate);
  EXPECT_EQ(f.clipped, 0);
  EXPECT_LE(f.peak, Synth::kPeak + 1e-4f);
  EXPECT_GT(f.rms, 0.15f);
  EXPECT_LE(f.seamBend, 1.0f);
  const float expected = c.lowestIsCycle ? c.voice.cycleHz() : c.voice.firingHz();
  // The loop is rounded to whole samples per cycle: within one line of the design.
  EXPECT_NEAR(f.fundamentalHz, expected, 1.0f / clip->length() + 0.01f);

  EXPECT_EQ(RideSynth::EngineVoiceLoop(c.voice, c.name)->samples(), s);
}

INSTANTIATE_TEST_SUITE_P(
    Voices, EngineVoiceLoop,
    ::testing::Values(VoiceCase{"Single", Make({0.0f}, 80.0f, 170.0f, 1.0f), true},
                      VoiceCase{"VTwin", Make({0.0f, 405.0f}, 56.0f, 110.0f, 1.2f), true},
                      VoiceCase{"EvenTwin", Make({0.0f, 360.0f}, 60.0f, 200.0f, 0.6f), false},
                      VoiceCase{"Four", Make({0.0f, 180.0f, 360.0f, 540.0f}, 85.0f, 520.0f, 1.0f), false},
                      // A pipe note far above the firing rate must not hide it.
                      VoiceCase{"FourHighPipe", Make({0.0f, 180.0f, 360.0f, 540.0f}, 95.0f, 1500.0f, 1.0f), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EngineVoiceLoop, AVoiceThatCannotSoundPlaysTheDefaultWithOneErrorLine) {
  const EngineVoice plain{};
  const auto reference = RideSynth::EngineVoiceLoop(plain, "Plain");
  struct Broken {
    const char* name;
    EngineVoice voice;
  };
  EngineVoice noCylinders = plain, outsideCycle = plain, notANumber = plain, tooRough = plain;
  noCylinders.firingAngles.clear();
  outsideCycle.firingAngles = {0.0f, 800.0f};
  notANumber.crankHz = std::numeric_limits<float>::quiet_NaN();
  tooRough.roughness = 2.0f;
  for (const Broken& b : {Broken{"NoCylinders", noCylinders}, Broken{"OutsideCycle", outsideCycle},
                          Broken{"NotANumber", notANumber}, Broken{"TooRough", tooRough}}) {
    SCOPED_TRACE(b.name);
    testing_support::TestWorld world;
    std::string problem;
    EXPECT_FALSE(b.voice.Valid(&problem));
    EXPECT_FALSE(problem.empty());
    const auto clip = RideSynth::EngineVoiceLoop(b.voice, b.name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), reference->samples());
    EXPECT_TRUE(world.HasLog(std::string("Engine voice '") + b.name + "' cannot sound", LogLevel::Error));
  }
}

TEST(RideNoiseLoops, WindIsBrighterThanTheTyresAndBothLoopCleanly) {
  const auto wind = RideSynth::WindLoop();
  const auto tyres = RideSynth::TyreLoop();
  const SoundFigures w = SoundFigures::Measure(wind->samples(), kRate);
  const SoundFigures t = SoundFigures::Measure(tyres->samples(), kRate);
  for (const SoundFigures& f : {w, t}) {
    EXPECT_EQ(f.clipped, 0);
    EXPECT_LE(f.peak, Synth::kPeak + 1e-4f);
    EXPECT_GT(f.rms, 0.1f);
    EXPECT_LE(f.seamBend, 1.0f);
  }
  // Wind is a hiss well above a kilohertz; tyres roar lower down.
  EXPECT_GT(w.centroidHz, 1500.0f);
  EXPECT_LT(t.centroidHz, 1000.0f);
  EXPECT_GT(w.centroidHz, 2.0f * t.centroidHz);
}

}  // namespace
