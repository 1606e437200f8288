/*
 * Builds clips from float samples, 16-bit samples, WAV files or a function that makes the samples
 * later. The immediate paths check the format and end in Create, while Deferred stores the
 * function in a recipe and leaves the work to Make. Make runs under the recipe's mutex on the
 * first read, and made_ tells readers when samples_ may be touched without it.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/store/atomic_file.h"

namespace engine {
namespace {

// Larger files are not sounds the game would ship; refusing them keeps a bad path from eating memory.
constexpr std::uintmax_t kMaxWavFileBytes = 256u * 1024u * 1024u;

std::atomic<bool> makeAhead{false};

// Returns null for a usable format, otherwise the reason as a string literal. Both rate limits are
// themselves allowed.
const char* FormatProblem(int channels, int frequency) {
  if (channels != 1 && channels != 2) return "only mono and stereo are supported";
  if (frequency < AudioClip::kMinFrequency || frequency > AudioClip::kMaxFrequency)
    return "the sample rate is out of range";
  return nullptr;
}

// Replaces only NaN and infinities; finite values beyond -1 and 1 pass unchanged.
void Silence(std::vector<float>& samples) {
  for (float& s : samples) {
    if (!std::isfinite(s)) s = 0.0f;
  }
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<float> samples) {
  const char* problem = FormatProblem(channels, frequency);
  // The modulo runs only once the format has passed, so channels is 1 or 2 and never zero here.
  if (!problem && (samples.empty() || samples.size() % static_cast<size_t>(channels) != 0)) {
    problem = "the samples do not make whole frames";
  }
  if (problem) {
    Log::Error("Audio clip '" + name + "' was not made: " + problem);
    return nullptr;
  }
  Silence(samples);
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, int channels, int frequency, int frames,
                                               std::function<std::vector<float>()> make) {
  const char* problem = FormatProblem(channels, frequency);
  if (!problem && (frames <= 0 || !make)) problem = "it has no samples";
  if (problem) {
    Log::Error("Audio clip '" + name + "' was not made: " + problem);
    return nullptr;
  }
  auto recipe = std::make_unique<Recipe>();
  recipe->make = std::move(make);
  if (makeAhead.load()) {
    try {
      // The task gets its own copy of make, so the recipe's copy is still there for Make if no
      // thread starts. Destroying a future from std::async waits for its task, so dropping the
      // clip early can block.
      recipe->ahead = std::async(std::launch::async, recipe->make);
    } catch (const std::system_error&) {
      // No thread to be had: the clip is made on first use instead.
    }
  }
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, frames, std::move(recipe)));
}

void AudioClip::SetMakeAhead(bool ahead) { makeAhead.store(ahead); }

void AudioClip::Make() const {
  std::lock_guard lock(recipe_->mutex);
  // Another thread may have finished while this one waited for the lock. Relaxed order is enough
  // because the mutex already orders the two.
  if (made_.load(std::memory_order_relaxed)) return;
  std::vector<float> made = recipe_->ahead.valid() ? recipe_->ahead.get() : recipe_->make();
  recipe_->make = nullptr;
  const size_t expected = static_cast<size_t>(frames_) * static_cast<size_t>(channels_);
  // With 100 stereo frames 200 samples are expected: 150 gain 50 zeros, and 250 lose the last 50.
  if (made.size() != expected) {
    Log::Error("Audio clip '" + name_ + "' was made with " + std::to_string(made.size()) + " samples instead of " +
               std::to_string(expected) + "; the rest is silence");
    made.resize(expected, 0.0f);
  }
  Silence(made);
  samples_ = std::move(made);
  // Set last: the release store pairs with the acquire load in samples(), so a reader that sees
  // true also sees the finished vector.
  made_.store(true, std::memory_order_release);
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::string name, int channels, int frequency,
                                                std::span<const std::int16_t> samples) {
  std::vector<float> floats(samples.size());
  // Dividing by 32768 maps -32768 to exactly -1 and 16384 to 0.5; the top value, 32767, stays just
  // below 1.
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
