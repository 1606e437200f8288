/*
 * Shares a backend's numbered voices among the sources and keeps one slot per voice, where a
 * non-null clip marks the slot as taken. Sources start, pause and stop voices through it at once.
 * Render then does the per-frame work: advance the backend, settle queued play-on-awake sources,
 * reclaim voices that ended or lost their owner, and send fresh settings to the rest. A source's
 * mainVoice_ is an index into these slots, so a main voice that ends by itself must be reported
 * back to its source.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/openal_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

// A null backend is replaced by the null audio backend, so backend_ can be used unchecked. The
// slot count is read from backend_, which therefore has to be initialised first; members
// initialise in declaration order, whatever the order of this list.
AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()),
      slots_(static_cast<size_t>(backend_->voiceCount())) {
  backend_->SetMasterVolume(masterVolume_);
}

AudioSystem::~AudioSystem() {
  for (int v = 0; v < static_cast<int>(slots_.size()); ++v) {
    // Released rather than just stopped, so that surviving sources forget voice numbers that would
    // mean nothing in another system.
    if (slots_[v].clip) ReleaseVoice(v);
  }
}

AudioSystem& AudioSystem::Get() {
  Engine* engine = Engine::Current();
  if (!engine) {
    // Only reachable from code that runs outside any engine; it must still not crash.
    static AudioSystem detached;
    static bool told = false;
    if (!told) Log::Error("Audio was used with no engine running; it is not heard");
    told = true;
    return detached;
  }
  if (AudioSystem* system = engine->GetService<AudioSystem>()) return *system;
  auto system = std::make_unique<AudioSystem>();
  // Taken before the move: ownership passes to the engine but the object stays where it is, so the
  // reference remains valid.
  AudioSystem& made = *system;
  engine->AddService(std::move(system));
  return made;
}

AudioSystem& AudioSystem::Install(std::unique_ptr<AudioBackend> backend) {
  AudioSystem& system = Get();
  AudioSystem replacement(std::move(backend));
  // The old backend's voices stop (and their sources hear of it) when `replacement` goes.
  std::swap(system.backend_, replacement.backend_);
  // Slots move together with their backend, since their indexes and count belong to it. Pause
  // state, master volume and listeners stay with the system.
  std::swap(system.slots_, replacement.slots_);
  // The new backend was given the replacement's own master volume when that was constructed.
  system.backend_->SetMasterVolume(system.masterVolume_);
  return system;
}

AudioSystem& AudioSystem::InstallDevice(const char* deviceName) { return InstallOpened(OpenAlAudioBackend::Open(deviceName)); }

// The task captures the pointer, not the text, so deviceName must stay valid until the future is
// ready.
std::future<std::unique_ptr<AudioBackend>> AudioSystem::OpenDeviceInBackground(const char* deviceName) {
  return std::async(std::launch::async,
                    [deviceName]() -> std::unique_ptr<AudioBackend> { return OpenAlAudioBackend::Open(deviceName); });
}

AudioSystem& AudioSystem::InstallOpened(std::unique_ptr<AudioBackend> device) {
  // Sounds that will be heard are made on worker threads while the game starts; without a device
  // nobody hears them, so they are made only if something reads them.
  AudioClip::SetMakeAhead(device != nullptr);
  return Install(std::move(device));
}

void AudioSystem::SetMasterVolume(float volume) {
  masterVolume_ = std::isnan(volume) ? 0.0f : Mathf::Clamp01(volume);
  backend_->SetMasterVolume(masterVolume_);
}

void AudioSystem::SetPaused(bool paused) {
  paused_ = paused;
  ApplyAll();
}

int AudioSystem::voicesInUse() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.clip != nullptr; }));
}

void AudioSystem::Render() {
  backend_->Advance(Time::unscaledDeltaTime());
  std::vector<Ref<AudioSource>> pending;
  // Emptying the queue first means each entry is handled once, and a source queued during the loop
  // cannot disturb the iteration.
  pending.swap(autoPlay_);
  for (auto& source : pending) {
    if (source) source->Settle();
  }
  for (int v = 0; v < static_cast<int>(slots_.size()); ++v) {
    Slot& slot = slots_[v];
    if (!slot.clip) continue;
    // A voice is kept only while its owner exists and its sound has not ended.
    if (slot.owner && !backend_->IsFinished(v)) continue;
    ReleaseVoice(v);
  }
  ApplyAll();
}

void AudioSystem::OnComponentDestroyed(Component* component) {
  if (auto* source = dynamic_cast<AudioSource*>(component)) StopVoicesOf(source);
  if (auto* listener = dynamic_cast<AudioListener*>(component)) RemoveListener(listener);
}

// Prefers a free voice, then the one-shot that started first, and returns -1 when main clips hold
// them all. With a main clip on 0 and one-shots on 1 and 2 started as numbers 7 and 4, it returns
// 2.
int AudioSystem::TakeVoice() {
  int oldest = -1;
  for (int v = 0; v < static_cast<int>(slots_.size()); ++v) {
    if (!slots_[v].clip) return v;
    if (slots_[v].oneShot && (oldest < 0 || slots_[v].started < slots_[oldest].started)) oldest = v;
  }
  return oldest;  // starting on it cuts the old sound off
}

int AudioSystem::StartVoice(AudioSource* owner, std::shared_ptr<AudioClip> clip, bool oneShot, float volumeScale) {
  const int v = TakeVoice();
  if (v < 0) {
    Log::Error("No voice is free for '" + clip->name() + "' on '" + owner->name() +
               "': every voice plays a main clip");
    return -1;
  }
  // Overwriting a stolen slot needs no word to its source, because only one-shots are stolen and
  // no mainVoice_ refers to them.
  slots_[v] = Slot{Ref<AudioSource>(owner), std::move(clip), oneShot, false, volumeScale, nextStart_++};
  // The first settings depend on the listener's pose, which may have moved since the last frame.
  UpdateListenerPose();
  backend_->Start(v, slots_[v].clip, SettingsFor(slots_[v]));
  return v;
}

// Does not tell the owner; callers that stop a main voice reset the source themselves or go
// through ReleaseVoice. An index out of range, such as -1, is ignored.
void AudioSystem::StopVoice(int voice) {
  if (voice < 0 || voice >= static_cast<int>(slots_.size())) return;
  backend_->Stop(voice);
  slots_[voice] = Slot{};
}

void AudioSystem::ReleaseVoice(int voice) {
  // Owner and kind are read first because StopVoice clears the slot.
  AudioSource* owner = slots_[voice].owner.get();
  const bool main = !slots_[voice].oneShot;
  StopVoice(voice);
  if (owner && main) owner->MainVoiceEnded();
}

void AudioSystem::StopVoicesOf(const AudioSource* owner) {
  for (int v = 0; v < static_cast<int>(slots_.size()); ++v) {
    if (slots_[v].clip && slots_[v].owner.get() == owner) StopVoice(v);
  }
}

void AudioSystem::PauseVoicesOf(const AudioSource* owner, bool paused) {
  for (int v = 0; v < static_cast<int>(slots_.size()); ++v) {
    Slot& slot = slots_[v];
    if (!slot.clip || slot.owner.get() != owner) continue;
    slot.paused = paused;
    backend_->Apply(v, SettingsFor(slot));
  }
}

bool AudioSystem::HasSoundingVoice(const AudioSource* owner) const {
  for (int v = 0; v < static_cast<int>(slots_.size()); ++v) {
    const Slot& slot = slots_[v];
    // The backend is asked as well, since a finished voice keeps its slot until the next Render.
    if (slot.clip && slot.owner.get() == owner && !slot.paused && !backend_->IsFinished(v)) return true;
  }
  return false;
}

void AudioSystem::QueueAutoPlay(AudioSource* source) { autoPlay_.emplace_back(source); }

void AudioSystem::AddListener(AudioListener* listener) {
  // Removing first avoids a duplicate and moves a listener enabled again to the back, the place
  // UpdateListenerPose reads.
  RemoveListener(listener);
  listeners_.emplace_back(listener);
}

void AudioSystem::RemoveListener(const AudioListener* listener) {
  std::erase_if(listeners_, [listener](const Ref<AudioListener>& l) { return !l || l.get() == listener; });
}

// The slot's owner must be alive, as it is dereferenced unchecked. Blend 0 skips the distance work
// and leaves the sound on the listener at full strength.
VoiceSettings AudioSystem::SettingsFor(const Slot& slot) const {
  const AudioSource& source = *slot.owner;
  VoiceSettings s;
  s.pitch = source.pitch();
  s.loop = !slot.oneShot && source.loop;
  s.paused = slot.paused || (paused_ && !source.ignoreListenerPause);
  float heard = 1.0f;
  if (const float blend = source.spatialBlend(); blend > 0.0f) {
    // The inverse rotation turns the world offset into the listener's own axes, which the backend
    // pans by.
    const Vector3 offset = glm::inverse(listenerRotation_) * (source.transform()->position() - listenerPosition_);
    // NaN needs its own test because std::max(NaN, 0.01f) returns NaN. The 0.01 floor keeps the
    // division below away from zero, and farthest is never less than nearest, so the clamp range
    // stays valid.
    const float nearest = std::isnan(source.minDistance) ? AudioSource::kDefaultMinDistance
                                                         : std::max(source.minDistance, 0.01f);
    const float farthest = std::isnan(source.maxDistance) ? AudioSource::kDefaultMaxDistance
                                                          : std::max(source.maxDistance, nearest);
    // With distances 1 and 500, a source 4 away gets 1 / 4 = 0.25. Blend 0.5 makes heard 0.5 + 0.5
    // * 0.25 = 0.625, so a volume of 0.8 gives a gain of 0.5.
    const float falloff = nearest / Mathf::Clamp(glm::length(offset), nearest, farthest);
    heard = (1.0f - blend) + blend * falloff;
    s.position = offset * blend;
  }
  s.gain = source.mute ? 0.0f : source.volume() * slot.volumeScale * heard;
  return s;
}

void AudioSystem::UpdateListenerPose() {
  std::erase_if(listeners_, [](const Ref<AudioListener>& l) { return !l; });
  // Without a listener, sounds are heard from the origin with no rotation.
  listenerPosition_ = Vector3(0, 0, 0);
  listenerRotation_ = Quaternion(1, 0, 0, 0);
  if (listeners_.empty()) return;
  const Transform* t = listeners_.back()->transform();
  listenerPosition_ = t->position();
  listenerRotation_ = t->rotation();
}

void AudioSystem::ApplyAll() {
  UpdateListenerPose();
  for (int v = 0; v < static_cast<int>(slots_.size()); ++v) {
    // The owner check matters because a source can vanish before Render reclaims its voice.
    if (slots_[v].clip && slots_[v].owner) backend_->Apply(v, SettingsFor(slots_[v]));
  }
}

}  // namespace engine
