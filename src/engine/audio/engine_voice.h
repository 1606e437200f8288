#pragma once
// An engine's character as numbers, and the looping clip made from it. The clip is one steady
// speed of the engine; an AudioSource's pitch turns it into revs, so everything here is given at
// pitch 1.
//
// Each cylinder's firing sends a pressure pulse down the pipe: a low push (the thump), the pipe
// ringing at its own note, and a burst of noise (the rasp). Few cylinders firing unevenly give a
// beat at the rate of the whole four-stroke cycle; many firing evenly blend into one high note.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

struct EngineVoice {
  // Crank angle of each cylinder's firing within the 720-degree cycle; the count is the cylinders.
  std::vector<float> firingAngles = {0.0f, 360.0f};
  // Crank revolutions per second at pitch 1.
  float crankHz = 60.0f;
  // The pipe's ringing note, and how long one pulse rings, as a share of the mean firing gap.
  float exhaustHz = 180.0f;
  float ring = 0.8f;
  // Levels of the low push, the pipe's overtone (the scream) and the noise in each pulse.
  float thump = 0.6f;
  float scream = 0.2f;
  float rasp = 0.15f;
  // How much one firing's strength differs from the next (0 is a machine, 0.3 is lumpy).
  float roughness = 0.08f;
  // The intake's rushing noise under the pulses.
  float intake = 0.2f;

  int cylinders() const { return static_cast<int>(firingAngles.size()); }
  // The engine's four-stroke cycle (two revolutions) per second: the lowest line a voice can have.
  float cycleHz() const { return crankHz * 0.5f; }
  // Mean firings per second.
  float firingHz() const { return cycleHz() * static_cast<float>(cylinders()); }
  // False when the numbers make no sound an engine could make (the reason in `problem`).
  bool Valid(std::string* problem = nullptr) const;
};

// Synthesised sounds of the ride: mono at Synth::kSampleRate, peaking at Synth::kPeak, made when
// first played or read. The loops hold whole cycles, so their ends meet.
class RideSynth {
 public:
  // Engine loops louder than this (in RMS, of full scale) are turned down to it.
  static constexpr float kEngineRms = 0.28f;

  // About half a second of the engine at one steady speed, at most kEngineRms loud. An invalid
  // voice logs one error line and sounds as the default voice.
  static std::shared_ptr<AudioClip> EngineVoiceLoop(const EngineVoice& voice, const std::string& name);
  // Air rushing past a rider: broadband noise with slow gusts, two seconds.
  static std::shared_ptr<AudioClip> WindLoop();
  // Tyres on tarmac: a roar round 500 Hz over the tread's hum, one second.
  static std::shared_ptr<AudioClip> TyreLoop();
};

}  // namespace engine
