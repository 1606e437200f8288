#pragma once
// Random numbers for gameplay: traffic picks, spawn gaps, effects.
//
// Every draw is made from the raw 32-bit output of std::mt19937 with our own arithmetic rather than
// the std:: distributions, whose results differ between standard libraries: a seed (--seed N) then
// replays the same ride on the desktop and on the Android port.

#include <cstdint>
#include <random>

#include "engine/core/math.h"

namespace engine {

// One stream of random numbers, for code that wants its own (a sandbox's latency jitter) so that
// it does not disturb the game's shared stream.
class RandomSource {
 public:
  // Seeded from the system's entropy.
  RandomSource();
  explicit RandomSource(std::uint32_t seed);

  void InitState(std::uint32_t seed);

  // In [0, 1]; both 0 and 1 can come out.
  float value();
  // Between the two ends, both included. The ends may come in either order.
  float Range(float min, float max);
  // In [min, max): max never comes out, and equal ends give min. Reversed ends mirror this:
  // Range(5, 1) gives 2..5, that is (max, min]. Note Range(0, 1) is the integer overload: always 0.
  int Range(int min, int max);
  // Uniform over the solid ball / disc of radius 1.
  Vector3 insideUnitSphere();
  Vector2 insideUnitCircle();
  // Uniform over all orientations.
  Quaternion rotation();

 private:
  // Uniform in [0, bound), without the bias of a plain modulo.
  std::uint32_t Below(std::uint32_t bound);

  std::mt19937 generator_;
};

// The game's shared stream. Main thread only, like the objects that use it.
class Random {
 public:
  static void InitState(std::uint32_t seed);
  static float value();
  static float Range(float min, float max);
  static int Range(int min, int max);
  static Vector3 insideUnitSphere();
  static Vector2 insideUnitCircle();
  static Quaternion rotation();
};

}  // namespace engine
