#include "engine/audio/audio_clip.h"

#include <cmath>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"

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
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxWavFileBytes) {
    Log::Error("WAV '" + file.string() + "' was not read: " + (ec ? ec.message() : "the file is too large"));
    return nullptr;
  }
  std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    Log::Error("WAV '" + file.string() + "' was not read: the file could not be opened or read");
    return nullptr;
  }
  return FromWav(name, bytes);
}

}  // namespace engine
