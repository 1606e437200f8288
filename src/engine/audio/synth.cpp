#include "engine/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/audio/synth_tools.h"

namespace engine {

using synth::kTwoPi;
using synth::Noise;
using synth::Samples;

namespace synth {

std::vector<float> Normalise(std::vector<float> samples, float peak) {
  float loudest = 0.0f;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  if (loudest > 0.0f) {
    for (float& s : samples) s *= peak / loudest;
  }
  return samples;
}

std::shared_ptr<AudioClip> Later(std::string name, float seconds, std::function<std::vector<float>()> make) {
  return AudioClip::Deferred(std::move(name), 1, Synth::kSampleRate, Samples(seconds, Synth::kSampleRate),
                             std::move(make));
}

}  // namespace synth

namespace {

constexpr int kRate = Synth::kSampleRate;
constexpr float kHornLength = 0.6f;
constexpr float kWhooshLength = 0.7f;
constexpr float kCrashLength = 1.2f;
constexpr float kGearClickLength = 0.12f;
constexpr float kCountdownPeriod = 1.0f;

float Seconds(int i) { return static_cast<float>(i) / static_cast<float>(kRate); }

// Rises over `attack` and falls over `release` at the end of `length`, so a sound starts and ends
// without a click.
float Fade(float t, float attack, float release, float length) {
  return std::clamp(std::min(t / attack, (length - t) / release), 0.0f, 1.0f);
}

}  // namespace

static std::vector<float> MakeHorn() {
  constexpr float kLength = kHornLength;
  const int n = Samples(kLength, kRate);
  std::vector<float> out(static_cast<size_t>(n), 0.0f);
  // A major third, each tone with gently falling harmonics.
  for (float base : {440.0f, 554.4f}) {
    for (int k = 1; k <= 6; ++k) {
      const float amplitude = 1.0f / static_cast<float>(k);
      for (int i = 0; i < n; ++i) out[i] += amplitude * std::sin(kTwoPi * base * static_cast<float>(k) * Seconds(i));
    }
  }
  for (int i = 0; i < n; ++i) out[i] *= Fade(Seconds(i), 0.015f, 0.06f, kLength);
  return synth::Normalise(std::move(out), Synth::kPeak);
}

static std::vector<float> MakeWhoosh() {
  constexpr float kLength = kWhooshLength;
  const int n = Samples(kLength, kRate);
  std::vector<float> out(static_cast<size_t>(n));
  Noise noise(0x5EED03u);
  // Two state-variable band-passes in a row, their centre climbing to 2 kHz and coming back as the
  // car passes; one alone lets too much hiss through.
  constexpr float kDamping = 0.8f;
  std::array<float, 2> low = {0.0f, 0.0f}, band = {0.0f, 0.0f};
  for (int i = 0; i < n; ++i) {
    const float u = Seconds(i) / kLength;
    const float swell = std::sin(kTwoPi * 0.5f * u);
    const float centre = 300.0f + 1700.0f * swell;
    const float f = 2.0f * std::sin(kTwoPi * 0.5f * centre / static_cast<float>(kRate));
    float x = noise.Next();
    for (size_t stage = 0; stage < 2; ++stage) {
      const float high = x - low[stage] - kDamping * band[stage];
      band[stage] += f * high;
      low[stage] += f * band[stage];
      x = band[stage];
    }
    out[i] = x * swell * swell;
  }
  return synth::Normalise(std::move(out), Synth::kPeak);
}

static std::vector<float> MakeCrash() {
  constexpr float kLength = kCrashLength;
  const int n = Samples(kLength, kRate);
  std::vector<float> out(static_cast<size_t>(n), 0.0f);
  Noise noise(0x5EED04u);
  // Ringing panels: inharmonic partials, the higher ones dying sooner.
  constexpr std::array<float, 6> kPartials = {523.0f, 1187.0f, 1659.0f, 2311.0f, 3027.0f, 3779.0f};
  constexpr std::array<float, 6> kDecay = {0.5f, 0.35f, 0.3f, 0.22f, 0.18f, 0.12f};
  float smooth = 0.0f;
  float thumpPhase = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float t = Seconds(i);
    // The burst darkens as it dies away.
    smooth += (0.25f - 0.2f * std::min(t / 0.4f, 1.0f)) * (noise.Next() - smooth);
    float s = 1.2f * smooth * std::exp(-t / 0.18f);
    for (size_t p = 0; p < kPartials.size(); ++p)
      s += 0.25f / static_cast<float>(p + 1) * std::sin(kTwoPi * kPartials[p] * t) * std::exp(-t / kDecay[p]);
    // The body: a low thump falling from 90 to 40 Hz.
    thumpPhase += kTwoPi * (40.0f + 50.0f * std::exp(-t / 0.05f)) / static_cast<float>(kRate);
    s += 0.9f * std::sin(thumpPhase) * std::exp(-t / 0.12f);
    out[i] = s * Fade(t, 0.002f, 0.05f, kLength);
  }
  // Debris: a few small knocks after the hit, each a short ring of its own pitch.
  for (int d = 0; d < 6; ++d) {
    const int at = Samples(0.1f + 0.3f * (noise.Next() + 1.0f), kRate);
    const float level = 0.2f + 0.1f * noise.Next();
    const float pitch = 700.0f + 500.0f * noise.Next();
    for (int i = 0; i < Samples(0.03f, kRate) && at + i < n; ++i) {
      const float t = Seconds(i);
      out[at + i] += level * std::sin(kTwoPi * pitch * t) * std::min(t / 0.0005f, 1.0f) * std::exp(-t / 0.006f) *
                     Fade(Seconds(at + i), 0.002f, 0.05f, kLength);
    }
  }
  return synth::Normalise(std::move(out), Synth::kPeak);
}

static std::vector<float> MakeGearClick() {
  constexpr float kLength = kGearClickLength;
  const int n = Samples(kLength, kRate);
  std::vector<float> out(static_cast<size_t>(n), 0.0f);
  Noise noise(0x5EED05u);
  // The lever's click, then the dog gear engaging 40 ms later, a little softer.
  for (auto [start, level] : {std::pair{0.0f, 1.0f}, std::pair{0.04f, 0.6f}}) {
    for (int i = Samples(start, kRate); i < n; ++i) {
      const float t = Seconds(i) - start;
      const float ring = 0.6f * std::sin(kTwoPi * 1800.0f * t) * std::exp(-t / 0.008f) +
                         0.4f * std::sin(kTwoPi * 3400.0f * t) * std::exp(-t / 0.005f);
      const float clunk = 0.8f * std::sin(kTwoPi * 140.0f * t) * std::exp(-t / 0.025f);
      const float tick = noise.Next() * std::exp(-t / 0.0015f);
      out[i] += level * (ring + clunk + 0.5f * tick) * std::min(t / 0.0005f, 1.0f);
    }
  }
  for (int i = 0; i < n; ++i) out[i] *= Fade(Seconds(i), 0.0005f, 0.02f, kLength);
  return synth::Normalise(std::move(out), Synth::kPeak);
}

static std::vector<float> MakeCountdownBeep(float frequency) {
  constexpr float kTone = 0.16f;
  const float f = std::clamp(std::isnan(frequency) ? 880.0f : frequency, 100.0f, 8000.0f);
  const int n = Samples(kCountdownPeriod, kRate);
  std::vector<float> out(static_cast<size_t>(n), 0.0f);
  for (int i = 0; i < Samples(kTone, kRate); ++i) {
    const float t = Seconds(i);
    const float tone =
        std::sin(kTwoPi * f * t) + 0.25f * std::sin(kTwoPi * 2.0f * f * t) + 0.1f * std::sin(kTwoPi * 3.0f * f * t);
    out[i] = tone * Fade(t, 0.005f, 0.04f, kTone);
  }
  return synth::Normalise(std::move(out), Synth::kPeak);
}

// Each clip is made when it is first played or read, not when a scene takes it (see AudioClip::Deferred).
std::shared_ptr<AudioClip> Synth::Horn() { return synth::Later("Horn", kHornLength, MakeHorn); }
std::shared_ptr<AudioClip> Synth::Whoosh() { return synth::Later("Whoosh", kWhooshLength, MakeWhoosh); }
std::shared_ptr<AudioClip> Synth::Crash() { return synth::Later("Crash", kCrashLength, MakeCrash); }
std::shared_ptr<AudioClip> Synth::GearClick() { return synth::Later("GearClick", kGearClickLength, MakeGearClick); }
std::shared_ptr<AudioClip> Synth::CountdownBeep(float frequency) {
  return synth::Later("CountdownBeep", kCountdownPeriod, [frequency] { return MakeCountdownBeep(frequency); });
}

}  // namespace engine
