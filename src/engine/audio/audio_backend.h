#pragma once
// What the audio system asks of a sound device. The system owns the voices' bookkeeping (who
// plays what, voice stealing, pausing, positions); a backend only makes numbered voices sound.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"

namespace engine {

// Everything a voice needs to sound right, worked out by the system once per frame.
struct VoiceSettings {
  // The source's volume, mute, one-shot scale and distance fall-off; the master volume is separate.
  float gain = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool paused = false;
  // Where the sound pans from, relative to the listener in the engine's axes (x right, y up,
  // z ahead). A two-dimensional sound sits on the listener. The backend adds no fall-off of its own.
  Vector3 position{0, 0, 0};
};

class AudioBackend {
 public:
  static constexpr int kDefaultVoices = 32;

  virtual ~AudioBackend() = default;
  // Voices are numbered 0 … voiceCount() − 1.
  virtual int voiceCount() const = 0;
  // Starts the clip from its beginning on the voice, replacing whatever the voice played.
  virtual void Start(int voice, const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings) = 0;
  virtual void Apply(int voice, const VoiceSettings& settings) = 0;
  // Silences the voice and lets go of its clip.
  virtual void Stop(int voice) = 0;
  // A clip that does not loop has played to its end.
  virtual bool IsFinished(int voice) const = 0;
  // Seconds into the clip.
  virtual float Time(int voice) const = 0;
  virtual void SetMasterVolume(float volume) = 0;
  // Once per frame with the frame's real length: devices play on by themselves, a model runs its clocks.
  virtual void Advance(float /*seconds*/) {}
};

}  // namespace engine
