#pragma once
// The engine's audio service: hands out the backend's voices to audio sources, steals the oldest
// one-shot when every voice is busy, and once per frame (at render time, after every object has
// moved) reclaims voices that have finished and brings each voice's volume, pitch and place up to
// date. Headless runs get the null backend lazily; the game's start-up installs the device.

#include <cstdint>
#include <future>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/core/engine_service.h"
#include "engine/core/object.h"

namespace engine {

class AudioSource;
class AudioListener;

class AudioSystem : public EngineService {
 public:
  // Null: the null backend.
  explicit AudioSystem(std::unique_ptr<AudioBackend> backend = nullptr);
  ~AudioSystem() override;

  // The current engine's audio system, made with the null backend if nobody installed one.
  static AudioSystem& Get();
  // Puts `backend` under the current engine's audio system. Meant for start-up: whatever was
  // playing on the old backend stops.
  static AudioSystem& Install(std::unique_ptr<AudioBackend> backend);
  // The sound device if one opens, else the null backend (the device's one info line says so).
  static AudioSystem& InstallDevice(const char* deviceName = nullptr);
  // Opening a device can take tens of milliseconds; this opens it on a worker thread while the
  // game starts, and InstallOpened puts the result (null: no device) to work on the main thread.
  static std::future<std::unique_ptr<AudioBackend>> OpenDeviceInBackground(const char* deviceName = nullptr);
  static AudioSystem& InstallOpened(std::unique_ptr<AudioBackend> device);

  AudioBackend& backend() { return *backend_; }
  // The listener's master volume (0…1) and pause flag; see AudioListener.
  float masterVolume() const { return masterVolume_; }
  void SetMasterVolume(float volume);
  bool paused() const { return paused_; }
  void SetPaused(bool paused);
  int voicesInUse() const;

  void Render() override;
  void OnComponentDestroyed(Component* component) override;

 private:
  friend class AudioSource;
  friend class AudioListener;

  struct Slot {
    Ref<AudioSource> owner;
    std::shared_ptr<AudioClip> clip;
    bool oneShot = false;
    bool paused = false;  // paused by its source (the listener's pause is applied on top)
    float volumeScale = 1.0f;
    std::uint64_t started = 0;  // order of starting, to find the oldest one-shot
  };

  // A free voice, or the oldest one-shot's; -1 when every voice plays a main clip.
  int TakeVoice();
  // Starts the clip for the source; -1 (logged) when no voice could be had.
  int StartVoice(AudioSource* owner, std::shared_ptr<AudioClip> clip, bool oneShot, float volumeScale);
  void StopVoice(int voice);
  // Stops a voice the source did not ask to stop (its clip ended, the backend changed).
  void ReleaseVoice(int voice);
  void StopVoicesOf(const AudioSource* owner);
  void PauseVoicesOf(const AudioSource* owner, bool paused);
  bool HasSoundingVoice(const AudioSource* owner) const;
  float TimeOf(int voice) const { return backend_->Time(voice); }
  void QueueAutoPlay(AudioSource* source);
  void AddListener(AudioListener* listener);
  void RemoveListener(const AudioListener* listener);
  VoiceSettings SettingsFor(const Slot& slot) const;
  void UpdateListenerPose();
  void ApplyAll();

  std::unique_ptr<AudioBackend> backend_;
  std::vector<Slot> slots_;
  std::vector<Ref<AudioSource>> autoPlay_;
  std::vector<Ref<AudioListener>> listeners_;  // the last one enabled hears
  Vector3 listenerPosition_{0, 0, 0};
  Quaternion listenerRotation_{1, 0, 0, 0};
  float masterVolume_ = 1.0f;
  bool paused_ = false;
  std::uint64_t nextStart_ = 1;
};

}  // namespace engine
