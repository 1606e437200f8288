/*
 * Measures a sound in the time domain and through a Fourier transform of the whole buffer. Measure
 * and PowerBelow both build on LoopSpectrum, which returns one magnitude per line with index 0
 * left at zero. They sum squared magnitudes as power and skip that index, so a constant offset
 * does not count as sound.
 */
#include "support/sound_figures.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace testing_support {

float SoundFigures::PowerBelow(const std::vector<float>& samples, int rate, float hz) {
  const std::vector<float> spectrum = LoopSpectrum(samples, rate, 4000.0f);
  if (samples.empty()) return 0.0f;
  const float binHz = static_cast<float>(rate) / static_cast<float>(samples.size());
  double below = 0.0, total = 0.0;
  for (size_t k = 1; k < spectrum.size(); ++k) {
    const double power = static_cast<double>(spectrum[k]) * spectrum[k];
    total += power;
    // Strictly below: a line exactly at `hz` counts only towards the total.
    if (static_cast<float>(k) * binHz < hz) below += power;
  }
  return total > 0.0 ? static_cast<float>(below / total) : 0.0f;
}

std::vector<float> SoundFigures::LoopSpectrum(const std::vector<float>& samples, int rate, float maxHz) {
  const size_t n = samples.size();
  if (n < 2 || rate <= 0) return {};
  const double binHz = static_cast<double>(rate) / static_cast<double>(n);
  // With 441 samples at 44100 per second the lines are 100 Hz apart, so 4000 Hz gives 40 of them.
  // The cap of n / 2 keeps the index within the transform's output, and the floor of 0 keeps a
  // negative `maxHz` from wrapping in the cast.
  const size_t bins = std::min(n / 2, static_cast<size_t>(std::max(0.0, static_cast<double>(maxHz) / binHz)));
  std::vector<float> in(samples);
  std::vector<fftwf_complex> out(n / 2 + 1);
  {
    // The planner keeps global state.
    static std::mutex planning;
    std::lock_guard lock(planning);
    // FFTW_ESTIMATE leaves the arrays alone while planning, so `in` can be filled beforehand; the
    // measuring modes would overwrite it.
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(static_cast<int>(n), in.data(), out.data(), FFTW_ESTIMATE);
    fftwf_execute(plan);
    fftwf_destroy_plan(plan);
  }
  std::vector<float> magnitude(bins + 1, 0.0f);
  for (size_t k = 1; k <= bins; ++k) {
    // A sine of amplitude A that fits the loop comes out of the transform as A x n / 2, so this
    // scaling gives A back: 0.5 over 1000 samples yields 250, then 0.5.
    magnitude[k] = 2.0f * std::hypot(out[k][0], out[k][1]) / static_cast<float>(n);
  }
  return magnitude;
}

SoundFigures SoundFigures::Measure(const std::vector<float>& samples, int rate, float maxHz) {
  SoundFigures f;
  const size_t n = samples.size();
  if (n < 8 || rate <= 0) return f;
  double energy = 0.0;
  for (float s : samples) {
    f.peak = std::max(f.peak, std::abs(s));
    energy += static_cast<double>(s) * s;
    if (std::abs(s) >= 1.0f) ++f.clipped;
  }
  f.rms = static_cast<float>(std::sqrt(energy / static_cast<double>(n)));

  const long length = static_cast<long>(n);
  // C++ keeps the sign of a negative remainder, hence the second wrap: with 1000 samples, index -2
  // reads sample 998.
  const auto at = [&](long k) { return samples[static_cast<size_t>(((k % length) + length) % length)]; };
  // The second difference over i - 2, i - 1 and i. Only i = 0 and i = 1 straddle the join, which
  // is why the loop below leaves them out.
  const auto bend = [&](long i) { return std::abs(at(i) - 2.0f * at(i - 1) + at(i - 2)); };
  float around = 0.0f;
  for (long i = -100; i <= 100; ++i) {
    if (i != 0 && i != 1) around = std::max(around, bend(i));
  }
  const float join = std::max(bend(0), bend(1));
  // A break amid perfectly straight surroundings has no finite ratio and gives INFINITY; silence
  // gives 0.
  f.seamBend = around > 0.0f ? join / around : (join > 0.0f ? INFINITY : 0.0f);

  const std::vector<float> spectrum = LoopSpectrum(samples, rate, maxHz);
  const float binHz = static_cast<float>(rate) / static_cast<float>(n);
  const float strongest = spectrum.empty() ? 0.0f : *std::max_element(spectrum.begin(), spectrum.end());
  double weighted = 0.0, total = 0.0;
  for (size_t k = 1; k < spectrum.size(); ++k) {
    const double power = static_cast<double>(spectrum[k]) * spectrum[k];
    // The centre is weighted by power: magnitudes 1 at 100 Hz and 0.5 at 300 Hz give (100 + 75) /
    // 1.25 = 140 Hz. The fundamental is the first line to reach the threshold, here 100 Hz.
    weighted += power * static_cast<double>(k) * binHz;
    total += power;
    // 10 dB down in amplitude.
    if (f.fundamentalHz == 0.0f && strongest > 0.0f && spectrum[k] >= strongest * 0.316f)
      f.fundamentalHz = static_cast<float>(k) * binHz;
  }
  f.centroidHz = total > 0.0 ? static_cast<float>(weighted / total) : 0.0f;
  return f;
}

}  // namespace testing_support
