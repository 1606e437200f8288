#pragma once
// The engines of the garage's bikes, named by the kind of bike: a bike's "voice" in the bike table
// names one of these. Each is made the first time a bike with it is built, so a ride pays for its
// own bike's engine only.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/engine_voice.h"

namespace content {

struct NamedVoice {
  const char* name;
  engine::EngineVoice voice;
};

// Every voice, from the deepest note at idle to the highest.
const std::vector<NamedVoice>& BikeVoices();
// The voice called `name`; an unknown name logs one error line and gives the commuter's.
const engine::EngineVoice& BikeVoice(const std::string& name);
// The engine loop for `name`, made once per run and shared by every bike with that voice.
std::shared_ptr<engine::AudioClip> BikeEngineSound(const std::string& name);

}  // namespace content
