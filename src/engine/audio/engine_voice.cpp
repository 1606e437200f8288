#include "engine/audio/engine_voice.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/synth.h"
#include "engine/audio/synth_tools.h"
#include "engine/core/log.h"

namespace engine {
namespace {

using synth::kTwoPi;
using synth::Noise;

constexpr int kRate = Synth::kSampleRate;
constexpr float kEngineLoopSeconds = 0.5f;
constexpr float kWindSeconds = 2.0f;
constexpr float kTyreSeconds = 1.0f;

// Adds into a buffer as if it were a circle, so a pulse that rings past the end carries on at the
// beginning and the loop has no seam.
class Circle {
 public:
  explicit Circle(size_t n) : out_(n, 0.0f) {}
  void Add(long at, float value) {
    const long n = static_cast<long>(out_.size());
    out_[static_cast<size_t>(((at % n) + n) % n)] += value;
  }
  std::vector<float>& samples() { return out_; }

 private:
  std::vector<float> out_;
};

// Noise shaped by a state-variable filter, run round the loop twice so that the filter's state at
// the end is the state it had at the start.
std::vector<float> FilteredNoise(size_t n, std::uint32_t seed, float centreHz, float damping, bool bandPass) {
  Noise noise(seed);
  std::vector<float> white(n);
  for (float& w : white) w = noise.Next();
  std::vector<float> out(n);
  const float f = 2.0f * std::sin(kTwoPi * 0.5f * centreHz / static_cast<float>(kRate));
  float low = 0.0f, band = 0.0f;
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      const float high = white[i] - low - damping * band;
      band += f * high;
      low += f * band;
      if (pass == 1) out[i] = bandPass ? band : low;
    }
  }
  return out;
}

// A sine of `hz` rounded to whole periods of a loop `n` samples long.
float LoopSine(size_t n, float hz, size_t i) {
  const float seconds = static_cast<float>(n) / static_cast<float>(kRate);
  const float cycles = std::max(1.0f, std::round(hz * seconds));
  return std::sin(kTwoPi * cycles * static_cast<float>(i) / static_cast<float>(n));
}

std::vector<float> WithoutOffset(std::vector<float> samples) {
  double sum = 0.0;
  for (float s : samples) sum += s;
  const float mean = static_cast<float>(sum / static_cast<double>(samples.size()));
  for (float& s : samples) s -= mean;
  return samples;
}

// A whole number of cycles, each a whole number of samples, so every pulse lands on the same
// sample in every cycle and the loop closes exactly.
struct LoopLayout {
  int cycleSamples;
  int cycles;
  explicit LoopLayout(const EngineVoice& voice)
      : cycleSamples(std::max(1, static_cast<int>(std::lround(static_cast<float>(kRate) / voice.cycleHz())))),
        cycles(std::max(1, static_cast<int>(std::lround(kEngineLoopSeconds * kRate / cycleSamples)))) {}
  int samples() const { return cycleSamples * cycles; }
};

std::vector<float> MakeEngineVoice(const EngineVoice& voice) {
  const auto [cycleSamples, cycles] = LoopLayout(voice);
  const size_t n = static_cast<size_t>(cycleSamples) * static_cast<size_t>(cycles);
  Circle loop(n);
  Noise levels(0x5EED11u);
  Noise grit(0x5EED12u);

  const float cycleSeconds = static_cast<float>(cycleSamples) / static_cast<float>(kRate);
  const float gap = cycleSeconds / static_cast<float>(voice.cylinders());
  const float ringSeconds = std::max(0.002f, voice.ring * gap);
  // The push lasts most of the gap; longer would smear one firing into the next.
  const float pushSeconds = 0.7f * gap;
  const int pulseSamples = static_cast<int>(std::ceil((pushSeconds + 5.0f * ringSeconds) * kRate));
  // The overtone sits a little off a whole multiple, as a real pipe's does, and dies sooner.
  const float screamHz = voice.exhaustHz * 2.7f;
  // Each cylinder pushes a little differently every time; the first cylinder the same in every cycle
  // would sound like a loop, so the strengths are drawn per firing.
  for (int c = 0; c < cycles; ++c) {
    for (float angle : voice.firingAngles) {
      const long start = static_cast<long>(c) * cycleSamples + std::lround(angle / 720.0f * cycleSamples);
      const float level = 1.0f + voice.roughness * levels.Next();
      for (int i = 0; i < pulseSamples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kRate);
        const float push = t < pushSeconds ? std::sin(kTwoPi * 0.5f * t / pushSeconds) : 0.0f;
        const float attack = std::min(t / 0.0006f, 1.0f);
        const float decay = std::exp(-t / ringSeconds);
        const float ringing = std::sin(kTwoPi * voice.exhaustHz * t) * decay;
        const float overtone = std::sin(kTwoPi * screamHz * t) * std::exp(-2.0f * t / ringSeconds);
        const float noise = grit.Next() * std::exp(-t / (0.4f * ringSeconds));
        loop.Add(start + i, level * (voice.thump * push * push +
                                     attack * (ringing + voice.scream * overtone + voice.rasp * noise)));
      }
    }
  }
  // The intake breathes with the firings: its noise swells at the firing rate.
  const std::vector<float> roar = FilteredNoise(n, 0x5EED13u, 900.0f, 1.2f, false);
  std::vector<float>& out = loop.samples();
  for (size_t i = 0; i < n; ++i) {
    const float phase = static_cast<float>(i % static_cast<size_t>(cycleSamples)) / static_cast<float>(cycleSamples);
    const float breath = 0.6f + 0.4f * std::sin(kTwoPi * phase * static_cast<float>(voice.cylinders()));
    out[i] += voice.intake * roar[i] * breath;
  }
  // Peaking at the shared peak, a smooth six would play louder than a lumpy single; the louder ones
  // come down to one RMS, so changing bikes does not change the volume.
  std::vector<float> voiced = synth::Normalise(WithoutOffset(std::move(out)), Synth::kPeak);
  double energy = 0.0;
  for (float v : voiced) energy += static_cast<double>(v) * v;
  const float rms = static_cast<float>(std::sqrt(energy / static_cast<double>(voiced.size())));
  if (rms > RideSynth::kEngineRms) {
    for (float& v : voiced) v *= RideSynth::kEngineRms / rms;
  }
  return voiced;
}

std::vector<float> MakeWind() {
  const size_t n = static_cast<size_t>(synth::Samples(kWindSeconds, kRate));
  // A broad hiss over a lower rumble of buffeting, both swelling with slow gusts.
  const std::vector<float> hiss = FilteredNoise(n, 0x5EED21u, 1800.0f, 1.4f, true);
  const std::vector<float> buffet = FilteredNoise(n, 0x5EED22u, 220.0f, 0.9f, false);
  std::vector<float> out(n);
  for (size_t i = 0; i < n; ++i) {
    const float gust = 0.75f + 0.15f * LoopSine(n, 0.5f, i) + 0.1f * LoopSine(n, 1.5f, i);
    out[i] = gust * (hiss[i] + 0.7f * buffet[i] * (0.8f + 0.2f * LoopSine(n, 3.0f, i)));
  }
  return synth::Normalise(WithoutOffset(std::move(out)), Synth::kPeak);
}

std::vector<float> MakeTyres() {
  const size_t n = static_cast<size_t>(synth::Samples(kTyreSeconds, kRate));
  const std::vector<float> roar = FilteredNoise(n, 0x5EED31u, 500.0f, 0.7f, true);
  std::vector<float> out(n);
  constexpr std::array<float, 3> kTread = {110.0f, 220.0f, 330.0f};
  for (size_t i = 0; i < n; ++i) {
    float hum = 0.0f;
    for (size_t k = 0; k < kTread.size(); ++k) hum += LoopSine(n, kTread[k], i) / static_cast<float>(k + 1);
    out[i] = roar[i] + 0.05f * hum;
  }
  return synth::Normalise(WithoutOffset(std::move(out)), Synth::kPeak);
}

}  // namespace

bool EngineVoice::Valid(std::string* problem) const {
  const char* why = nullptr;
  // Comparisons with not-a-number are false, so it fails every range below.
  const auto within = [](float value, float low, float high) { return value >= low && value <= high; };
  if (firingAngles.empty() || firingAngles.size() > 12) {
    why = "it needs one to twelve cylinders";
  } else if (!std::all_of(firingAngles.begin(), firingAngles.end(), [&](float a) { return within(a, 0.0f, 720.0f); })) {
    why = "a firing angle is outside the 720-degree cycle";
  } else if (!within(crankHz, 10.0f, 400.0f)) {
    why = "crankHz is outside 10 to 400";
  } else if (!within(exhaustHz, 20.0f, 8000.0f)) {
    why = "exhaustHz is outside 20 to 8000";
  } else if (!within(ring, 0.01f, 4.0f)) {
    why = "ring is outside 0.01 to 4";
  } else if (!within(thump, 0.0f, 4.0f) || !within(scream, 0.0f, 4.0f) || !within(rasp, 0.0f, 4.0f) ||
             !within(intake, 0.0f, 4.0f)) {
    why = "a level is outside 0 to 4";
  } else if (!within(roughness, 0.0f, 0.9f)) {
    why = "roughness is outside 0 to 0.9";
  }
  if (why && problem) *problem = why;
  return why == nullptr;
}

std::shared_ptr<AudioClip> RideSynth::EngineVoiceLoop(const EngineVoice& voice, const std::string& name) {
  std::string problem;
  EngineVoice sound = voice;
  if (!voice.Valid(&problem)) {
    Log::Error("Engine voice '" + name + "' cannot sound (" + problem + "); it plays the default voice");
    sound = EngineVoice{};
  }
  return AudioClip::Deferred(name, 1, kRate, LoopLayout(sound).samples(), [sound] { return MakeEngineVoice(sound); });
}

std::shared_ptr<AudioClip> RideSynth::WindLoop() { return synth::Later("Wind", kWindSeconds, MakeWind); }
std::shared_ptr<AudioClip> RideSynth::TyreLoop() { return synth::Later("Tyres", kTyreSeconds, MakeTyres); }

}  // namespace engine
