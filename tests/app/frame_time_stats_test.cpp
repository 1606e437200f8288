// Frame-time statistics kept in fixed memory agree with the exact ones from every frame kept.

#include "app/frame_time_stats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace {

using app::FrameStats;
using app::FrameTimeStats;

// The exact figures from a sorted copy of every frame.
FrameStats Exact(std::vector<double> ms) {
  // The vector is taken by value, so sorting leaves the caller's frames in their order. It must
  // not be empty, because the indexing and back() below need an element.
  std::sort(ms.begin(), ms.end());
  const size_t n = ms.size();
  FrameStats s;
  s.medianMs = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2.0;
  // Nearest rank, counted from one: 10000 frames give rank 9900, index 9899, and a single frame
  // gives rank 1, index 0.
  s.p99Ms = ms[std::max<size_t>(static_cast<size_t>(std::ceil(0.99 * static_cast<double>(n))), 1) - 1];
  s.maxMs = ms.back();
  return s;
}

struct Distribution {
  const char* name;
  // A function rather than the values, so the million-frame list is built when its test runs, not
  // when the suite is registered.
  std::function<std::vector<double>()> frames;
};

// GoogleTest finds this by argument-dependent lookup and shows the name instead of the struct's
// raw bytes.
void PrintTo(const Distribution& d, std::ostream* os) { *os << d.name; }

class FrameTimeStatsTest : public ::testing::TestWithParam<Distribution> {};

TEST_P(FrameTimeStatsTest, AgreesWithTheExactFiguresToTheReportsPrecision) {
  const std::vector<double> frames = GetParam().frames();
  FrameTimeStats stats;
  for (double ms : frames) stats.Add(ms);
  EXPECT_EQ(stats.count(), frames.size());

  const FrameStats got = stats.Stats(), want = Exact(frames);
  // Half a percent, or half a microsecond: the report's resolution.
  EXPECT_NEAR(got.medianMs, want.medianMs, want.medianMs * 0.005 + 0.0005);
  EXPECT_NEAR(got.p99Ms, want.p99Ms, want.p99Ms * 0.005 + 0.0005);
  // The maximum gets no tolerance: it has to be the very value that was added.
  EXPECT_EQ(got.maxMs, want.maxMs);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FrameTimeStatsTest,
    ::testing::Values(
        Distribution{"OneFrame", [] { return std::vector<double>{16.7}; }},
        Distribution{"TwoFramesAverageForTheMedian", [] { return std::vector<double>{10.0, 20.0}; }},
        Distribution{"EveryFrameTheSame", [] { return std::vector<double>(1000, 0.25); }},
        Distribution{"UnderAMicrosecond", [] { return std::vector<double>{0.0, 0.0004, 0.0002}; }},
        Distribution{"SmoothWithOneHitchInAHundred",
                     [] {
                       std::vector<double> ms(10000, 16.6);
                       // Exactly 100 of the 10000 frames are hitches, so rank 9900 is the last
                       // smooth one: the 99th percentile stays at 16.6 while the maximum is 120.
                       for (size_t i = 0; i < ms.size(); i += 100) ms[i] = 120.0;
                       return ms;
                     }},
        Distribution{"LongTailOverAMillionFrames",
                     [] {
                       std::mt19937 rng(7);
                       std::lognormal_distribution<double> ms(1.0, 0.8);
                       std::vector<double> v(1000000);
                       for (double& x : v) x = ms(rng);
                       return v;
                     }},
        Distribution{"AStallOfMinutes",
                     [] {
                       std::vector<double> ms(500, 2.0);
                       // One frame of 300000 ms among 501. The 99th percentile is rank 496, still
                       // 2 ms, so only the maximum may show the stall.
                       ms.push_back(5.0 * 60.0 * 1000.0);
                       return ms;
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FrameTimeStats, NoFramesGiveZeros) {
  // Tested apart from the suite, since Exact has no answer for an empty list.
  const FrameStats s = FrameTimeStats().Stats();
  EXPECT_EQ(s.medianMs, 0.0);
  EXPECT_EQ(s.p99Ms, 0.0);
  EXPECT_EQ(s.maxMs, 0.0);
}

}  // namespace
