/*
 * Plays clips on a sound device through OpenAL. Open makes the device, its context and the
 * sources; Start finds or uploads a clip's buffer, attaches it and leaves the settings to Apply,
 * which also carries later changes of gain, pitch, place and pause. One voice number indexes both
 * sources_ and voices_, while voices playing the same clip share its entry in buffers_. The OpenAL
 * calls act on the current context, which Open sets.
 */
#include "engine/audio/openal_audio_backend.h"

#include <AL/al.h>

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open(const char* deviceName, int voices) {
  ALCdevice* device = alcOpenDevice(deviceName);
  if (!device) {
    Log::Info("No audio device; sound is off");
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    Log::Info("The audio device gave no playback context; sound is off");
    return nullptr;
  }
  // From here the backend owns the device and context, so the early return below closes both
  // through the destructor.
  std::unique_ptr<OpenAlAudioBackend> backend(new OpenAlAudioBackend(device, context));
  // Clears any earlier error, so that the check in the loop sees only its own calls.
  alGetError();
  for (int i = 0; i < voices; ++i) {
    ALuint source = 0;
    alGenSources(1, &source);
    // A device may offer fewer sources than we ask for; we make do with what it gives.
    if (alGetError() != AL_NO_ERROR) break;
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    // The system works out the distance fall-off itself, so that a partly positional sound only
    // falls off in part.
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    backend->sources_.push_back(source);
  }
  if (backend->sources_.empty()) {
    Log::Info("The audio device offers no voices; sound is off");
    return nullptr;
  }
  backend->voices_.resize(backend->sources_.size());
  Log::Info("Sound is on, with " + std::to_string(backend->voiceCount()) + " voices");
  return backend;
}

OpenAlAudioBackend::OpenAlAudioBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

OpenAlAudioBackend::~OpenAlAudioBackend() {
  // A backend replacing this one may have made its own context current in the meantime.
  ALCcontext* previous = alcGetCurrentContext();
  alcMakeContextCurrent(context_);
  for (ALuint source : sources_) {
    alSourceStop(source);
    // OpenAL refuses to delete a buffer that is still attached to a source, so buffers are
    // detached and sources deleted first.
    alSourcei(source, AL_BUFFER, 0);
  }
  if (!sources_.empty()) alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
  for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
  // If this context was the current one, none is left current, since a current context must not be
  // destroyed.
  alcMakeContextCurrent(previous == context_ ? nullptr : previous);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

void OpenAlAudioBackend::Start(int voice, const std::shared_ptr<AudioClip>& clip, const VoiceSettings& settings) {
  if (!Valid(voice) || !clip) return;
  // Detaches the old buffer and lets go of the old clip before BufferFor drops unused buffers. If
  // the upload then fails, the voice stays empty.
  Stop(voice);
  const ALuint buffer = BufferFor(clip);
  if (!buffer) return;
  const ALuint source = sources_[voice];
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  // The pause flag is stored before Apply, which then finds no change and leaves the play state to
  // the line below.
  voices_[voice] = Voice{clip, settings.paused};
  Apply(voice, settings);
  // A voice started while paused waits in its initial state; un-pausing plays it.
  if (!settings.paused) alSourcePlay(source);
}

void OpenAlAudioBackend::Apply(int voice, const VoiceSettings& settings) {
  if (!Valid(voice) || !voices_[voice].clip) return;
  const ALuint source = sources_[voice];
  alSourcef(source, AL_GAIN, settings.gain);
  alSourcef(source, AL_PITCH, settings.pitch);
  alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
  // OpenAL looks down −z; the engine's z points ahead.
  alSource3f(source, AL_POSITION, settings.position.x, settings.position.y, -settings.position.z);
  Voice& v = voices_[voice];
  if (settings.paused == v.paused) return;
  v.paused = settings.paused;
  ALint state = AL_STOPPED;
  // A source may have reached its end by itself. A stopped one is left alone, because playing it
  // would start the clip again.
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  if (settings.paused && state == AL_PLAYING) {
    alSourcePause(source);
  } else if (!settings.paused && (state == AL_PAUSED || state == AL_INITIAL)) {
    alSourcePlay(source);
  }
}

void OpenAlAudioBackend::Stop(int voice) {
  if (!Valid(voice)) return;
  alSourceStop(sources_[voice]);
  alSourcei(sources_[voice], AL_BUFFER, 0);
  voices_[voice] = Voice{};
}

bool OpenAlAudioBackend::IsFinished(int voice) const {
  if (!Valid(voice) || !voices_[voice].clip) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(sources_[voice], AL_SOURCE_STATE, &state);
  // A voice started while paused is in the initial state, not the stopped one, so it does not
  // count as finished.
  return state == AL_STOPPED;
}

float OpenAlAudioBackend::Time(int voice) const {
  if (!Valid(voice) || !voices_[voice].clip) return 0.0f;
  ALfloat seconds = 0.0f;
  alGetSourcef(sources_[voice], AL_SEC_OFFSET, &seconds);
  return seconds;
}

void OpenAlAudioBackend::SetMasterVolume(float volume) { alListenerf(AL_GAIN, volume); }

unsigned OpenAlAudioBackend::BufferFor(const std::shared_ptr<AudioClip>& clip) {
  DropUnusedBuffers();
  // The map is keyed by address, which a new clip can reuse once an old one is freed. Dropping
  // expired entries first and comparing the locked pointer keep the new clip from getting the old
  // one's sound.
  if (auto it = buffers_.find(clip.get()); it != buffers_.end() && it->second.clip.lock() == clip) return it->second.id;

  const std::vector<float>& samples = clip->samples();
  std::vector<ALshort> pcm(samples.size());
  // Clamping comes before the cast, so a sample beyond full scale stays at the limit: 1.5 becomes
  // 32767, and 0.5 becomes 16383.
  std::transform(samples.begin(), samples.end(), pcm.begin(),
                 [](float s) { return static_cast<ALshort>(std::clamp(s, -1.0f, 1.0f) * 32767.0f); });
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  if (alGetError() == AL_NO_ERROR) {
    alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(ALshort)), clip->frequency());
    if (alGetError() == AL_NO_ERROR) {
      buffers_[clip.get()] = Buffer{clip, id};
      return id;
    }
    // The buffer's name was made but its data was refused, so the name is given back. Nothing was
    // stored in the map, so a later Start tries the upload again.
    alDeleteBuffers(1, &id);
  }
  Log::Error("Audio clip '" + clip->name() + "' could not be loaded onto the sound device");
  return 0;
}

void OpenAlAudioBackend::DropUnusedBuffers() {
  // A clip nobody holds any more cannot be on a voice: voices keep their clip until stopped.
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      alDeleteBuffers(1, &it->second.id);
      it = buffers_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
