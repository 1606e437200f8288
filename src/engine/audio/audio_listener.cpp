/*
 * Forwards the static volume and pause calls to the current audio system, and has a listener join
 * that system's list when enabled and leave it when disabled.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"

namespace engine {

float AudioListener::volume() { return AudioSystem::Get().masterVolume(); }
void AudioListener::SetVolume(float volume) { AudioSystem::Get().SetMasterVolume(volume); }
bool AudioListener::pause() { return AudioSystem::Get().paused(); }
void AudioListener::SetPause(bool paused) { AudioSystem::Get().SetPaused(paused); }

void AudioListener::OnEnable() { AudioSystem::Get().AddListener(this); }
void AudioListener::OnDisable() { AudioSystem::Get().RemoveListener(this); }

}  // namespace engine
