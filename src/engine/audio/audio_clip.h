#pragma once
// A sound held in memory: mono or stereo samples at a sample rate. Clips never change once made, so
// any number of sources and voices can share one through a shared_ptr.
//
// A deferred clip knows its length at once and makes its samples the first time they are read: a
// scene can hold every sound it might play without paying for them at start-up, and a silent
// (null-backend) run never makes them at all. With a sound device, they are made ahead on a worker
// thread instead (SetMakeAhead).

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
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
  // `frames` sample frames that `make` returns when first asked for (from any thread, once). Samples
  // it gets wrong in number are cut or padded with silence, with one error line. Null, with one
  // error line, as Create.
  static std::shared_ptr<AudioClip> Deferred(std::string name, int channels, int frequency, int frames,
                                             std::function<std::vector<float>()> make);
  // Whether deferred clips made from now on start making their samples on a worker thread.
  static void SetMakeAhead(bool ahead);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  // Sample frames (one value per channel each).
  int frameCount() const { return frames_; }
  float length() const { return static_cast<float>(frameCount()) / static_cast<float>(frequency_); }
  // A deferred clip's samples are made (or waited for) on the first call.
  const std::vector<float>& samples() const {
    if (!made_.load(std::memory_order_acquire)) Make();
    return samples_;
  }
  // False for a deferred clip whose samples nobody has read yet.
  bool made() const { return made_.load(std::memory_order_acquire); }

 private:
  struct Recipe {
    std::mutex mutex;
    std::function<std::vector<float>()> make;
    std::future<std::vector<float>> ahead;
  };

  AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
      : name_(std::move(name)),
        channels_(channels),
        frequency_(frequency),
        frames_(static_cast<int>(samples.size()) / channels),
        samples_(std::move(samples)),
        made_(true) {}
  AudioClip(std::string name, int channels, int frequency, int frames, std::unique_ptr<Recipe> recipe)
      : name_(std::move(name)),
        channels_(channels),
        frequency_(frequency),
        frames_(frames),
        recipe_(std::move(recipe)) {}
  void Make() const;

  std::string name_;
  int channels_;
  int frequency_;
  int frames_;
  mutable std::vector<float> samples_;
  std::unique_ptr<Recipe> recipe_;
  mutable std::atomic<bool> made_{false};
};

}  // namespace engine
