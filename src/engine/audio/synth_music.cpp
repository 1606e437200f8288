// The menu music loop. Every note is written round a circle the length of the loop, so the tails
// of the last bar ring on into the first and the loop has no seam.

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "engine/audio/synth.h"
#include "engine/audio/synth_tools.h"

namespace engine {
namespace {

using synth::kTwoPi;

constexpr int kRate = Synth::kSampleRate;
constexpr float kBeat = 0.5f;  // 120 beats a minute
constexpr int kBars = 4;
constexpr int kBeatsPerBar = 4;

struct Chord {
  int bass;                  // MIDI note
  std::array<int, 3> tones;  // MIDI notes of the triad
};
// C, A minor, F, G.
constexpr std::array<Chord, kBars> kChords = {
    Chord{48, {60, 64, 67}}, Chord{45, {57, 60, 64}}, Chord{41, {53, 57, 60}}, Chord{43, {55, 59, 62}}};

class Loop {
 public:
  explicit Loop(int samples) : out_(static_cast<size_t>(samples), 0.0f) {}

  // Adds `voice(t)` for `seconds` from `start`, wrapping past the end to the beginning.
  void Add(float start, float seconds, const std::function<float(float)>& voice) {
    const int first = synth::Samples(start, kRate);
    const int count = synth::Samples(seconds, kRate);
    const int n = static_cast<int>(out_.size());
    for (int i = 0; i < count; ++i) out_[(first + i) % n] += voice(static_cast<float>(i) / kRate);
  }
  std::vector<float> Take() { return std::move(out_); }

 private:
  std::vector<float> out_;
};

// A soft attack and an exponential decay, starting from silence.
float Pluck(float t, float decay) { return std::min(t / 0.004f, 1.0f) * std::exp(-t / decay); }

}  // namespace

constexpr float kBarLength = kBeat * kBeatsPerBar;

static std::vector<float> MakeMenuMusic() {
  const float barLength = kBarLength;
  Loop loop(synth::Samples(barLength * kBars, kRate));
  synth::Noise noise(0x5EED06u);
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& chord = kChords[bar];
    const float barStart = barLength * static_cast<float>(bar);
    // Pad: the triad held through the bar, swelling in and fading into the next.
    for (int note : chord.tones) {
      const float f = synth::NoteFrequency(note);
      loop.Add(barStart, barLength + 0.4f, [f, barLength](float t) {
        const float level = std::min(t / 0.3f, 1.0f) * std::clamp((barLength + 0.4f - t) / 0.4f, 0.0f, 1.0f);
        return 0.06f * level * (std::sin(kTwoPi * f * t) + 0.2f * std::sin(kTwoPi * 2.0f * f * t));
      });
    }
    // Bass on beats one and three; kick under it.
    const float bassF = synth::NoteFrequency(chord.bass);
    for (int beat : {0, 2}) {
      const float at = barStart + kBeat * static_cast<float>(beat);
      loop.Add(at, 0.9f, [bassF](float t) {
        return 0.35f * Pluck(t, 0.3f) * (std::sin(kTwoPi * bassF * t) + 0.11f * std::sin(kTwoPi * 3.0f * bassF * t));
      });
      loop.Add(at, 0.3f, [](float t) {
        const float phase = kTwoPi * (50.0f * t + 70.0f * 0.03f * (1.0f - std::exp(-t / 0.03f)));
        return 0.4f * Pluck(t, 0.09f) * std::sin(phase);
      });
    }
    // Arpeggio in eighths over the chord, a mellow square (odd harmonics falling fast).
    constexpr std::array<int, 8> kPattern = {0, 1, 2, 3, 2, 1, 2, 1};
    for (int step = 0; step < 8; ++step) {
      const int index = kPattern[step];
      const int note = index == 3 ? chord.tones[0] + 12 : chord.tones[index] + 12;
      const float f = synth::NoteFrequency(note);
      loop.Add(barStart + kBeat * 0.5f * static_cast<float>(step), 0.6f, [f](float t) {
        const float tone = std::sin(kTwoPi * f * t) + std::sin(kTwoPi * 3.0f * f * t) / 9.0f +
                           std::sin(kTwoPi * 5.0f * f * t) / 25.0f;
        return 0.12f * Pluck(t, 0.15f) * tone;
      });
    }
    // Hi-hat on the off-beats: a short tick of bright noise.
    for (int beat = 0; beat < kBeatsPerBar; ++beat) {
      std::vector<float> tick(static_cast<size_t>(synth::Samples(0.06f, kRate)));
      float previous = 0.0f;
      for (float& s : tick) {
        const float white = noise.Next();
        s = white - previous;  // a first difference keeps only the hiss
        previous = white;
      }
      loop.Add(barStart + kBeat * (static_cast<float>(beat) + 0.5f), 0.06f, [&tick](float t) {
        const size_t i = std::min(tick.size() - 1, static_cast<size_t>(t * kRate));
        return 0.05f * Pluck(t, 0.012f) * tick[i];
      });
    }
  }
  return synth::Normalise(loop.Take(), Synth::kPeak);
}

std::shared_ptr<AudioClip> Synth::MenuMusic() { return synth::Later("MenuMusic", kBarLength * kBars, MakeMenuMusic); }

}  // namespace engine
