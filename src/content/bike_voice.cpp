#include "content/bike_voice.h"

#include <map>

#include "engine/core/log.h"

namespace content {

namespace {

constexpr const char* kFallback = "commuter";

engine::EngineVoice Voice(std::vector<float> angles, float crankHz, float exhaustHz, float ring, float thump,
                          float scream, float rasp, float roughness, float intake) {
  engine::EngineVoice v;
  v.firingAngles = std::move(angles);
  v.crankHz = crankHz;
  v.exhaustHz = exhaustHz;
  v.ring = ring;
  v.thump = thump;
  v.scream = scream;
  v.rasp = rasp;
  v.roughness = roughness;
  v.intake = intake;
  return v;
}

}  // namespace

const std::vector<NamedVoice>& BikeVoices() {
  // Few big cylinders firing unevenly beat low at the rate of the whole cycle; many small ones
  // firing evenly rev high and blend into one note.
  static const std::vector<NamedVoice> voices = {
      // A 45-degree V-twin: two firings close together, then a long gap; a slow, heavy beat.
      {"cruiser", Voice({0.0f, 405.0f}, 56.0f, 110.0f, 0.9f, 1.2f, 0.05f, 0.25f, 0.25f, 0.15f)},
      // A parallel twin with a 270-degree crank: a lopsided, gravelly beat.
      {"scrambler", Voice({0.0f, 270.0f}, 68.0f, 150.0f, 0.7f, 0.9f, 0.1f, 0.3f, 0.15f, 0.2f)},
      // A big single: a hard thump every cycle, short pipe.
      {"supermoto", Voice({0.0f}, 80.0f, 170.0f, 0.35f, 1.0f, 0.15f, 0.35f, 0.15f, 0.25f)},
      // A small single: a lighter, quicker putter.
      {"commuter", Voice({0.0f}, 96.0f, 260.0f, 0.3f, 0.5f, 0.1f, 0.2f, 0.1f, 0.15f)},
      // A 360-degree parallel twin: even firings, a round note.
      {"cafe_racer", Voice({0.0f, 360.0f}, 60.0f, 200.0f, 0.6f, 0.6f, 0.15f, 0.2f, 0.06f, 0.2f)},
      // A triple: three even firings a cycle, a growl between a twin and a four.
      {"roadster", Voice({0.0f, 240.0f, 480.0f}, 60.0f, 300.0f, 0.7f, 0.5f, 0.3f, 0.15f, 0.05f, 0.2f)},
      // A six: smooth and unhurried.
      {"tourer",
       Voice({0.0f, 120.0f, 240.0f, 360.0f, 480.0f, 600.0f}, 40.0f, 300.0f, 0.6f, 1.0f, 0.15f, 0.08f, 0.03f, 0.25f)},
      // Inline fours, each revving higher and screaming harder than the last.
      {"sport", Voice({0.0f, 180.0f, 360.0f, 540.0f}, 75.0f, 450.0f, 0.5f, 1.0f, 0.5f, 0.12f, 0.03f, 0.3f)},
      {"superbike", Voice({0.0f, 180.0f, 360.0f, 540.0f}, 85.0f, 520.0f, 0.5f, 1.0f, 0.6f, 0.12f, 0.03f, 0.3f)},
      {"hyperbike", Voice({0.0f, 180.0f, 360.0f, 540.0f}, 95.0f, 600.0f, 0.5f, 0.9f, 0.8f, 0.1f, 0.02f, 0.4f)},
  };
  return voices;
}

const engine::EngineVoice& BikeVoice(const std::string& name) {
  const std::vector<NamedVoice>& voices = BikeVoices();
  const NamedVoice* fallback = nullptr;
  for (const NamedVoice& v : voices) {
    if (name == v.name) return v.voice;
    if (std::string(v.name) == kFallback) fallback = &v;
  }
  engine::Log::Error("Bike voice \"" + name + "\" is not known; the bike sounds as the " + kFallback);
  return fallback->voice;
}

std::shared_ptr<engine::AudioClip> BikeEngineSound(const std::string& name) {
  static std::map<std::string, std::shared_ptr<engine::AudioClip>> made;
  auto& clip = made[name];
  if (!clip) clip = engine::RideSynth::EngineVoiceLoop(BikeVoice(name), "Engine " + name);
  return clip;
}

}  // namespace content
