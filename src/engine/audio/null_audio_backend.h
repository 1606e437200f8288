#pragma once
// The backend of headless runs and tests: no sound, but every voice's clip, settings and play
// position are kept so a test can see what a player would hear. Play positions move with the
// frames' real time, times the voice's pitch.

#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

struct NullVoice {
  std::shared_ptr<AudioClip> clip;  // null: the voice is free
  VoiceSettings settings;
  double time = 0.0;
  bool finished = false;
};

class NullAudioBackend : public AudioBackend {
 public:
  explicit NullAudioBackend(int voices = kDefaultVoices);

  int voiceCount() const override { return static_cast<int>(voices_.size()); }
  void Start(int voice, const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings) override;
  void Apply(int voice, const VoiceSettings& settings) override;
  void Stop(int voice) override;
  bool IsFinished(int voice) const override;
  float Time(int voice) const override;
  void SetMasterVolume(float volume) override { masterVolume_ = volume; }
  void Advance(float seconds) override;

  const std::vector<NullVoice>& voices() const { return voices_; }
  float masterVolume() const { return masterVolume_; }

 private:
  bool Valid(int voice) const { return voice >= 0 && voice < voiceCount(); }

  std::vector<NullVoice> voices_;
  float masterVolume_ = 1.0f;
};

}  // namespace engine
