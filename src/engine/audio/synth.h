#pragma once
// The game's sounds, made in code so that the game ships no sound files. Every clip is mono at
// 44.1 kHz, the same on every call (fixed seeds), and peaks at 0.85 so nothing clips. The loops
// (engine, countdown, menu music) are built from whole periods or rendered round a circle, so
// their last sample runs into their first like any other pair.

#include <memory>

#include "engine/audio/audio_clip.h"

namespace engine {

class Synth {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr float kPeak = 0.85f;

  // A two-tone horn, 0.6 s.
  static std::shared_ptr<AudioClip> Horn();
  // Air rushing past: a noise band that sweeps up and back down, 0.7 s.
  static std::shared_ptr<AudioClip> Whoosh();
  // An impact: a thump, a noise burst and ringing metal, 1.2 s.
  static std::shared_ptr<AudioClip> Crash();
  // A gear going in: two short mechanical clicks, 0.12 s.
  static std::shared_ptr<AudioClip> GearClick();
  // One beep at the start of a one-second loop, so looping it ticks once a second.
  static std::shared_ptr<AudioClip> CountdownBeep(float frequency = 880.0f);
  // Four bars at 120 beats a minute (C, A minor, F, G), eight seconds, looping.
  static std::shared_ptr<AudioClip> MenuMusic();
};

}  // namespace engine
