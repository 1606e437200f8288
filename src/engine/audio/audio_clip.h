#pragma once
// A sound held in memory: mono or stereo samples at a sample rate. Clips never change once made, so
// any number of sources and voices can share one through a shared_ptr.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
 public:
  static constexpr int kMinFrequency = 1000;
  static constexpr int kMaxFrequency = 192000;

  // Interleaved samples, nominally in -1…1 (non-finite values become silence). Null, with one error
  // line, when the channel count, rate or sample count make no playable sound.
  static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency, std::vector<float> samples);
  static std::shared_ptr<AudioClip> FromPcm16(std::string name, int channels, int frequency,
                                              std::span<const std::int16_t> samples);
  // A RIFF/WAVE image with 16-bit integer or 32-bit float PCM. Null, with one error line, when any
  // header field or size is wrong.
  static std::shared_ptr<AudioClip> FromWav(std::string name, std::span<const std::uint8_t> bytes);
  // Reads a WAV file; the clip is named after the file's stem.
  static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames (one value per channel each).
  int frameCount() const { return static_cast<int>(samples_.size()) / channels_; }
  float length() const { return static_cast<float>(frameCount()) / static_cast<float>(frequency_); }
  const std::vector<float>& samples() const { return samples_; }

 private:
  AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
      : name_(std::move(name)), channels_(channels), frequency_(frequency), samples_(std::move(samples)) {}

  std::string name_;
  int channels_;
  int frequency_;
  std::vector<float> samples_;
};

}  // namespace engine
