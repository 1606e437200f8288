#pragma once
// Building blocks shared by the synthesised sounds.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine::synth {

constexpr float kTwoPi = 6.28318530718f;

// White noise from a fixed seed, so a sound comes out the same on every machine.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
  float Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

inline int Samples(float seconds, int rate) { return static_cast<int>(seconds * static_cast<float>(rate) + 0.5f); }
inline float NoteFrequency(int midiNote) { return 440.0f * std::exp2(static_cast<float>(midiNote - 69) / 12.0f); }

// Scales the sound to the shared peak.
std::vector<float> Normalise(std::vector<float> samples, float peak);
// A mono clip of `seconds` at the synth's rate whose samples `make` produces on first use.
std::shared_ptr<AudioClip> Later(std::string name, float seconds, std::function<std::vector<float>()> make);

}  // namespace engine::synth
