#include "engine/audio/audio_clip.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/store/atomic_file.h"

namespace engine {
namespace {

// Larger files are not sounds the game would ship; refusing them keeps a bad path from eating memory.
constexpr std::uintmax_t kMaxWavFileBytes = 256u * 1024u * 1024u;

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples) {
  const char* problem = nullptr;
  if (channels != 1 && channels != 2) {
    problem = "only mono and stereo are supported";
  } else if (frequency < kMinFrequency || frequency > kMaxFrequency) {
    problem = "the sample rate is out of range";
  } else if (samples.empty() || samples.size() % static_cast<size_t>(channels) != 0) {
    problem = "the samples do not make whole frames";
  }
  if (problem) {
    Log::Error("Audio clip '" + name + "' was not made: " + problem);
    return nullptr;
  }
  for (float& s : samples) {
    if (!std::isfinite(s)) s = 0.0f;
  }
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, int channels, int frequency,
                                                std::span<const std::int16_t> samples) {
  std::vector<float> floats(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) floats[i] = static_cast<float>(samples[i]) / 32768.0f;
  return Create(std::move(name), channels, frequency, std::move(floats));
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file) {
  const std::string name = file.stem().string();
  std::string bytes;
  std::string error;
  if (!ReadWholeFile(file, bytes, kMaxWavFileBytes, &error)) {
    Log::Error("WAV '" + file.string() + "' was not read: " + error);
    return nullptr;
  }
  return FromWav(name, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace engine
