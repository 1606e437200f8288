/*
 * Keeps play positions for voices that make no sound. Start puts a clip on a voice, Advance moves
 * it on by elapsed seconds times pitch, and IsFinished and Time report where Advance left it. A
 * voice number out of range is ignored, or answers false or zero.
 */
#include "engine/audio/null_audio_backend.h"

#include <algorithm>
#include <cmath>

namespace engine {

NullAudioBackend::NullAudioBackend(int voices) : voices_(static_cast<size_t>(std::max(1, voices))) {}

void NullAudioBackend::Start(int voice, const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings) {
  if (!Valid(voice)) return;
  voices_[voice] = NullVoice{clip, settings, 0.0, false};
}

void NullAudioBackend::Apply(int voice, const VoiceSettings& settings) {
  if (Valid(voice)) voices_[voice].settings = settings;
}

void NullAudioBackend::Stop(int voice) {
  if (Valid(voice)) voices_[voice] = NullVoice{};
}

bool NullAudioBackend::IsFinished(int voice) const { return Valid(voice) && voices_[voice].finished; }

float NullAudioBackend::Time(int voice) const { return Valid(voice) ? static_cast<float>(voices_[voice].time) : 0.0f; }

void NullAudioBackend::Advance(float seconds) {
  for (NullVoice& v : voices_) {
    if (!v.clip || v.finished || v.settings.paused) continue;
    const double length = v.clip->length();
    v.time += static_cast<double>(seconds) * v.settings.pitch;
    if (v.time < length) continue;
    if (v.settings.loop) {
      // The overshoot is kept: a 0.5 s loop at 0.45 s, advanced 0.1 s at pitch 2, reaches 0.65 s
      // and wraps to 0.15 s.
      v.time = std::fmod(v.time, length);
    } else {
      v.time = length;
      v.finished = true;
    }
  }
}

}  // namespace engine
