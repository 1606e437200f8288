#pragma once
// Sound through OpenAL Soft. Each voice is one OpenAL source; clips are uploaded once as 16-bit
// buffers and freed when no clip object holds them any more. Sources are placed relative to the
// listener, so the OpenAL listener itself never moves; only its gain carries the master volume.
// Stereo clips play as they are; only mono ones pan.

#include <AL/alc.h>

#include <map>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace engine {

class OpenAlAudioBackend : public AudioBackend {
 public:
  // Opens the named device (null: the system's default) with up to `voices` voices. Null when there
  // is no device or it gives no context; that is logged as one info line.
  static std::unique_ptr<OpenAlAudioBackend> Open(const char* deviceName = nullptr, int voices = kDefaultVoices);
  ~OpenAlAudioBackend() override;

  int voiceCount() const override { return static_cast<int>(sources_.size()); }
  void Start(int voice, const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings) override;
  void Apply(int voice, const VoiceSettings& settings) override;
  void Stop(int voice) override;
  bool IsFinished(int voice) const override;
  float Time(int voice) const override;
  void SetMasterVolume(float volume) override;

 private:
  struct Buffer {
    std::weak_ptr<AudioClip> clip;
    unsigned id = 0;
  };
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    bool paused = false;
  };

  OpenAlAudioBackend(ALCdevice* device, ALCcontext* context);
  bool Valid(int voice) const { return voice >= 0 && voice < voiceCount(); }
  unsigned BufferFor(const std::shared_ptr<AudioClip>& clip);
  void DropUnusedBuffers();

  ALCdevice* device_;
  ALCcontext* context_;
  std::vector<unsigned> sources_;
  std::vector<Voice> voices_;
  std::map<const AudioClip*, Buffer> buffers_;
};

}  // namespace engine
