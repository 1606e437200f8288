/*
 * Checks that a seed fixes the whole sequence of draws, and that numbers, points and rotations
 * keep to their bounds and spread evenly. The sequence test compares mixed runs of draws from
 * equal, different and reset seeds, and from the shared stream. The other tests draw many times
 * from a source with a fixed seed and compare extremes, counts and means with what an even spread
 * gives. Because the seeds are fixed, the tolerances meet the same draws on each run.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>

namespace {

using engine::Random;
using engine::RandomSource;
using engine::Vector3;

constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();

// A mixed run of draws, so that a divergence in any of them shows.
std::vector<float> Draws(const std::function<float()>& value, const std::function<int(int, int)>& range,
                         const std::function<Vector3()>& sphere) {
  // Each round takes three kinds of draw in a fixed order, 150 values in all. Integers within 1000
  // of zero convert to float exactly, so comparing for equality loses nothing.
  std::vector<float> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(value());
    out.push_back(static_cast<float>(range(-1000, 1000)));
    out.push_back(sphere().x);
  }
  return out;
}

// Takes the source by reference and moves it on: a second call on the same source continues the
// sequence instead of repeating it.
std::vector<float> Draws(RandomSource& source) {
  return Draws([&] { return source.value(); }, [&](int a, int b) { return source.Range(a, b); },
               [&] { return source.insideUnitSphere(); });
}

TEST(RandomTest, SeedFixesTheSequence) {
  RandomSource a(1234);
  RandomSource b(1234);
  const std::vector<float> first = Draws(a);
  EXPECT_EQ(first, Draws(b));

  RandomSource other(1235);
  EXPECT_NE(first, Draws(other));

  // Reseeding mid-stream starts the sequence over.
  a.InitState(1234);
  EXPECT_EQ(first, Draws(a));

  // The shared stream is one such source.
  Random::InitState(1234);
  EXPECT_EQ(first, Draws([] { return Random::value(); }, [](int lo, int hi) { return Random::Range(lo, hi); },
                         [] { return Random::insideUnitSphere(); }));
}

struct IntRangeCase {
  int min;
  int max;
  int lowest;   // smallest value allowed out
  int highest;  // largest value allowed out
};

// The first bound can come out and the second cannot, whichever is larger: {5, 1} gives 2 to 5.
// Equal bounds are the exception, with {7, 7} giving 7.
TEST(RandomTest, IntRangeStaysInsideAndNeverGivesMax) {
  const IntRangeCase cases[] = {
      {0, 10, 0, 9},
      {-5, 5, -5, 4},
      {3, 4, 3, 3},
      {7, 7, 7, 7},
      {5, 1, 2, 5},  // reversed: (max, min]
      {-1, -4, -3, -1},
      {kIntMin, kIntMax, kIntMin, kIntMax - 1},
      {kIntMax, kIntMin, kIntMin + 1, kIntMax},
  };
  RandomSource source(99);
  for (const auto& c : cases) {
    // Sorted by key, so the first and last entries are the smallest and largest values drawn.
    std::map<int, int> seen;
    for (int i = 0; i < 20000; ++i) {
      const int v = source.Range(c.min, c.max);
      ASSERT_GE(v, c.lowest) << c.min << ".." << c.max;
      ASSERT_LE(v, c.highest) << c.min << ".." << c.max;
      ++seen[v];
    }
    // Counted in 64 bits, since the full int range has 2^32 - 1 possible values here, too many for
    // an int.
    const std::int64_t width = std::int64_t{c.highest} - c.lowest + 1;
    if (width <= 16) {
      // Small ranges: every value comes out, each about equally often.
      ASSERT_EQ(static_cast<std::int64_t>(seen.size()), width) << c.min << ".." << c.max;
      // With ten values each should come out about 2000 times, give or take 200.
      for (const auto& [v, count] : seen) EXPECT_NEAR(count, 20000.0 / width, 0.1 * 20000.0 / width) << v;
    } else {
      // Wide ranges: both halves are used.
      EXPECT_LT(seen.begin()->first, c.lowest + width / 4);
      EXPECT_GT(seen.rbegin()->first, c.highest - width / 4);
    }
  }
}

struct FloatRangeCase {
  float min;
  float max;
};

TEST(RandomTest, FloatRangeStaysBetweenTheEnds) {
  const float tinyTop = std::nextafter(1.0f, 2.0f);
  const float big = std::numeric_limits<float>::max();
  // Neighbouring floats as ends: both must come out, so the ends are really included.
  const FloatRangeCase cases[] = {
      {0.0f, 1.0f}, {-2.5f, 7.0f}, {3.0f, 3.0f}, {5.0f, 1.0f}, {-big, big}, {1.0f, tinyTop}, {tinyTop, 1.0f},
  };
  RandomSource source(5);
  constexpr int kDraws = 20000;
  for (const auto& c : cases) {
    const float lo = std::min(c.min, c.max);
    const float hi = std::max(c.min, c.max);
    // Worked out in double because the distance from -big to big overflows a float.
    const double span = static_cast<double>(hi) - lo;
    // Both start at the opposite end, so that the first draw replaces them.
    float smallest = hi;
    float largest = lo;
    double sum = 0.0;
    for (int i = 0; i < kDraws; ++i) {
      const float v = source.Range(c.min, c.max);
      ASSERT_GE(v, lo) << c.min << ".." << c.max;
      ASSERT_LE(v, hi) << c.min << ".." << c.max;
      smallest = std::min(smallest, v);
      largest = std::max(largest, v);
      sum += v;
    }
    // Between two neighbouring floats rounding favours one end; only the ends matter there.
    if (span > 1e-3) {
      // For -2.5 to 7 the span is 9.5, so the mean must lie within 0.19 of 2.25.
      EXPECT_NEAR(sum / kDraws, lo + span / 2, 0.02 * span) << c.min << ".." << c.max;
    }
    // For neighbouring floats one percent of the span is less than the gap between them, so this
    // and the next check pass only if both ends were drawn exactly.
    EXPECT_LE(smallest, lo + 0.01 * span) << c.min << ".." << c.max;
    EXPECT_GE(largest, hi - 0.01 * span) << c.min << ".." << c.max;
  }
}

TEST(RandomTest, ValueIncludesZeroAndOne) {
  RandomSource source(2024);
  bool sawZero = false;
  bool sawOne = false;
  double sum = 0.0;
  // Each end has a 1 in 2^24 chance per draw; 20 times that many draws cannot plausibly miss.
  const long draws = 20L << 24;
  long i = 0;
  // Stops as soon as both ends have been seen; i then holds the number of draws made, which the
  // mean below divides by.
  for (; i < draws && !(sawZero && sawOne); ++i) {
    const float v = source.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sawZero |= v == 0.0f;
    sawOne |= v == 1.0f;
    sum += v;
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawOne);
  EXPECT_NEAR(sum / static_cast<double>(i), 0.5, 0.001);
}

struct BallCase {
  const char* name;
  std::function<Vector3(RandomSource&)> draw;
  // In a ball the share of points at radius r grows with r squared, so the mean is the integral of
  // 3r^3 from 0 to 1, or 3/4; in a disc it is that of 2r^2, or 2/3.
  double meanLength;  // of a uniform point in the solid ball or disc
};

TEST(RandomTest, PointsFillTheUnitBallEvenly) {
  const BallCase cases[] = {
      {"sphere", [](RandomSource& s) { return s.insideUnitSphere(); }, 3.0 / 4.0},
      {"circle", [](RandomSource& s) { return Vector3(s.insideUnitCircle(), 0.0f); }, 2.0 / 3.0},
  };
  RandomSource source(77);
  constexpr int kDraws = 20000;
  for (const auto& c : cases) {
    double lengthSum = 0.0;
    Vector3 sum{0.0f};
    Vector3 largest{-1.0f};
    for (int i = 0; i < kDraws; ++i) {
      const Vector3 p = c.draw(source);
      const float length = glm::length(p);
      ASSERT_LE(length, 1.0f + 1e-6f) << c.name;
      lengthSum += length;
      sum += p;
      largest = glm::max(largest, glm::abs(p));
    }
    // Catches points crowding at the centre: a length drawn evenly from 0 to 1 would average 0.5.
    EXPECT_NEAR(lengthSum / kDraws, c.meanLength, 0.01) << c.name;
    // Opposite directions cancel out in an even spread, so a mean away from zero shows a favoured
    // side.
    EXPECT_LT(glm::length(sum / float(kDraws)), 0.02f) << c.name;
    EXPECT_GT(largest.x, 0.99f) << c.name;
    // The check stops at y because the circle case has z = 0 throughout.
    EXPECT_GT(largest.y, 0.99f) << c.name;
  }
}

TEST(RandomTest, RotationsAreUnitAndPointEveryWay) {
  RandomSource source(3);
  constexpr int kDraws = 20000;
  Vector3 forwardSum{0.0f};
  Vector3 upSum{0.0f};
  for (int i = 0; i < kDraws; ++i) {
    const engine::Quaternion q = source.rotation();
    ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
    forwardSum += q * engine::Vec3::forward;
    // Forward alone would miss a bias in the roll about it, which leaves forward where it is but
    // moves up.
    upSum += q * engine::Vec3::up;
  }
  // The mean of 20000 even directions is typically about 1/sqrt(20000) = 0.007 long, well below
  // the limit.
  EXPECT_LT(glm::length(forwardSum / float(kDraws)), 0.02f);
  EXPECT_LT(glm::length(upSum / float(kDraws)), 0.02f);
}

}  // namespace
