/*
 * Turns playback calls on one source into voices of the audio system. The source remembers only
 * its main voice, as mainVoice_ (-1 for none); one-shots are found through the system by owner.
 * Playback calls and queries run Settle first, so a pending play-on-awake takes effect before they
 * act.
 */
#include "engine/audio/audio_source.h"

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/math.h"

namespace engine {
namespace {

// Not-a-number settles on `fallback` rather than reaching the device.
float Sane(float v, float lo, float hi, float fallback) { return std::isnan(v) ? fallback : Mathf::Clamp(v, lo, hi); }

}  // namespace

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  if (mainVoice_ < 0) return;
  AudioSystem::Get().StopVoice(mainVoice_);
  // StopVoice does not notify the source, so the state is reset here. Clearing paused_ also makes
  // the next Play start the new clip instead of resuming.
  MainVoiceEnded();
}

void AudioSource::SetVolume(float volume) { volume_ = Sane(volume, 0.0f, 1.0f, 0.0f); }
// A pitch of 5 becomes 3 and -1 becomes 0.01; NaN gives normal speed, while a NaN volume gives
// silence.
void AudioSource::SetPitch(float pitch) { pitch_ = Sane(pitch, kMinPitch, kMaxPitch, 1.0f); }
void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = Sane(blend, 0.0f, 1.0f, 0.0f); }

bool AudioSource::isPlaying() {
  Settle();
  return AudioSystem::Get().HasSoundingVoice(this);
}

float AudioSource::time() {
  Settle();
  return mainVoice_ >= 0 ? AudioSystem::Get().TimeOf(mainVoice_) : 0.0f;
}

void AudioSource::Play() {
  Settle();
  if (!CanPlay("Play")) return;
  if (!clip_) {
    Log::Error("Play on the audio source of '" + name() + "' has no clip to play");
    return;
  }
  if (paused_) {
    UnPause();
    return;
  }
  AudioSystem& system = AudioSystem::Get();
  if (mainVoice_ >= 0) system.StopVoice(mainVoice_);
  // Stays -1 when no voice could be had, which reads as stopped.
  mainVoice_ = system.StartVoice(this, clip_, false, 1.0f);
}

void AudioSource::Pause() {
  Settle();
  // Set only with a main voice. If just one-shots were held, a later Play starts the clip and they
  // stay held until UnPause.
  if (mainVoice_ >= 0) paused_ = true;
  AudioSystem::Get().PauseVoicesOf(this, true);
}

void AudioSource::UnPause() {
  Settle();
  paused_ = false;
  AudioSystem::Get().PauseVoicesOf(this, false);
}

void AudioSource::Stop() {
  // Settling first uses up a pending play-on-awake, so it cannot start the clip after this Stop.
  Settle();
  AudioSystem::Get().StopVoicesOf(this);
  MainVoiceEnded();
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
  Settle();
  if (!CanPlay("PlayOneShot")) return;
  if (!clip) {
    Log::Error("PlayOneShot on the audio source of '" + name() + "' was given no clip");
    return;
  }
  AudioSystem::Get().StartVoice(this, std::move(clip), true, Sane(volumeScale, 0.0f, 1.0f, 0.0f));
}

void AudioSource::OnEnable() {
  if (everEnabled_) return;
  everEnabled_ = true;
  autoPlayPending_ = true;
  AudioSystem::Get().QueueAutoPlay(this);
}

void AudioSource::OnDisable() {
  // Cleared before Stop, whose Settle would otherwise consider the pending start.
  autoPlayPending_ = false;
  Stop();
}

void AudioSource::Settle() {
  if (!autoPlayPending_) return;
  // Cleared before anything else, so the system's queued call finds nothing left to do once a
  // playback call has settled the source.
  autoPlayPending_ = false;
  // A Play that came before the first enable (while a scene was being built) is not restarted.
  if (playOnAwake && clip_ && mainVoice_ < 0 && isActiveAndEnabled())
    mainVoice_ = AudioSystem::Get().StartVoice(this, clip_, false, 1.0f);
}

bool AudioSource::CanPlay(const char* what) {
  if (isActiveAndEnabled()) return true;
  Log::Error(std::string(what) + " on the disabled or inactive audio source of '" + name() + "' was ignored");
  return false;
}

void AudioSource::MainVoiceEnded() {
  mainVoice_ = -1;
  paused_ = false;
}

}  // namespace engine
