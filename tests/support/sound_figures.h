#pragma once
// Figures of a mono sound for checking it without listening: how loud (RMS and peak), whether it
// clips, how a loop joins, and where its spectrum's lines lie.

#include <vector>

namespace testing_support {

struct SoundFigures {
  float peak = 0.0f;
  float rms = 0.0f;
  // Samples at or beyond full scale.
  int clipped = 0;
  // How sharply the curve bends across a loop's join against the sharpest bend elsewhere near it:
  // at most 1 for a loop that joins like any other pair of samples.
  float seamBend = 0.0f;
  // The lowest line within 10 dB of the strongest, and the spectrum's centre of mass, in Hz.
  float fundamentalHz = 0.0f;
  float centroidHz = 0.0f;

  // `samples` at `rate` per second; a loop is treated as one period of a repeating sound, so its
  // spectrum has lines exactly at multiples of rate / size. Lines are looked for up to `maxHz`.
  static SoundFigures Measure(const std::vector<float>& samples, int rate, float maxHz = 4000.0f);
  // The magnitude at each multiple of rate / size up to `maxHz` (index k is k x rate / size Hz).
  static std::vector<float> LoopSpectrum(const std::vector<float>& samples, int rate, float maxHz);
  // The share of a loop's power (up to 4 kHz) in the lines below `hz`: how much of it is thump.
  static float PowerBelow(const std::vector<float>& samples, int rate, float hz);
};

}  // namespace testing_support
