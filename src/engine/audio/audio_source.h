#pragma once
// A sound player on an object. It plays one main clip (Play, Pause, UnPause, Stop) and any number
// of overlapping one-shots besides, up to the audio system's voices.
//
// - Volume is clamped to 0…1 (a negative volume is silent); pitch to 0.01…3 (no backwards play).
// - spatialBlend 0 is a plain two-dimensional sound; 1 is heard from the object's position, at
//   full volume up to minDistance, then falling off as minDistance / distance, no further beyond
//   maxDistance. A blend b in between mixes the two on one voice: the volume is (1 − b) of the
//   plain sound plus b of the fallen-off one, and the sound pans from a point b of the way from
//   the listener to the object.
// - playOnAwake starts the clip once, the first time the component is enabled. The decision waits
//   until the next playback call or query, or the end of the frame, so a source made with
//   AddComponent can still be given its clip and settings first.
// - A disabled component or inactive object stops all its sounds (not pauses): enabling it again
//   does not resume them. Destroying it frees its voices.

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
 public:
  static constexpr float kMinPitch = 0.01f;
  static constexpr float kMaxPitch = 3.0f;
  // Also what a distance that is not a number counts as.
  static constexpr float kDefaultMinDistance = 1.0f;
  static constexpr float kDefaultMaxDistance = 500.0f;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // A different clip stops the main clip (one-shots play on).
  void SetClip(std::shared_ptr<AudioClip> clip);
  float volume() const { return volume_; }
  void SetVolume(float volume);
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float blend);

  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  // Plays on through AudioListener's pause (interface sounds of a pause menu).
  bool ignoreListenerPause = false;
  float minDistance = kDefaultMinDistance;
  float maxDistance = kDefaultMaxDistance;

  // The main clip or a one-shot is playing and not held by Pause (the listener's pause does not count).
  bool isPlaying();
  // Seconds into the main clip; kept while paused, 0 once stopped.
  float time();

  // From the start; on a paused source it resumes instead, as the music switch expects.
  void Play();
  // Holds the main clip and the one-shots where they are.
  void Pause();
  void UnPause();
  void Stop();
  // Plays `clip` once on a voice of its own, over whatever else this source plays.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;

  // Carries out a pending play-on-awake.
  void Settle();
  bool CanPlay(const char* what);
  // The system reclaimed the main voice (the clip ended, or the backend changed).
  void MainVoiceEnded();

  std::shared_ptr<AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  float spatialBlend_ = 0.0f;
  int mainVoice_ = -1;
  bool paused_ = false;
  bool everEnabled_ = false;
  bool autoPlayPending_ = false;
};

}  // namespace engine
