#pragma once
// A headless world whose audio system runs on a null backend the test can look into.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "support/test_world.h"

namespace testing_support {

// A quiet constant tone of the given length, enough for the null backend to time.
inline std::shared_ptr<engine::AudioClip> TestClip(const std::string& name, float seconds) {
  return engine::AudioClip::Create(name, 1, 8000, std::vector<float>(static_cast<size_t>(seconds * 8000), 0.1f));
}

class AudioFixture {
 public:
  explicit AudioFixture(int voices = engine::AudioBackend::kDefaultVoices) {
    auto backend = std::make_unique<engine::NullAudioBackend>(voices);
    null = backend.get();
    engine::AudioSystem::Install(std::move(backend));
  }

  // A source that waits to be told to play.
  engine::AudioSource* MakeSource(const std::string& name, std::shared_ptr<engine::AudioClip> clip = nullptr,
                                  bool loop = false) {
    auto* source = engine::GameObject::Create(name)->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->SetClip(std::move(clip));
    source->loop = loop;
    return source;
  }

  // Names of the clips on voices that are sounding, sorted.
  std::vector<std::string> Sounding() const {
    std::vector<std::string> names;
    for (const auto& v : null->voices()) {
      if (v.clip && !v.finished && !v.settings.paused) names.push_back(v.clip->name());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // The first voice playing the named clip, or null.
  const engine::NullVoice* Voice(const std::string& clipName) const {
    for (const auto& v : null->voices()) {
      if (v.clip && v.clip->name() == clipName) return &v;
    }
    return nullptr;
  }

  int ErrorCount() const {
    auto lines = world.logs();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [](const engine::LogLine& l) { return l.level == engine::LogLevel::Error; }));
  }

  TestWorld world;
  engine::NullAudioBackend* null = nullptr;
};

}  // namespace testing_support
