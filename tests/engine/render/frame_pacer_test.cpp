// Waiting out the rest of a frame to honour Time::targetFrameRate, computed without sleeping.

#include "engine/window/frame_pacer.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace std::chrono_literals;

namespace {

using Clock = FramePacer::Clock;

TEST(FramePacer, WaitsOnlyWhenTheDisplayDoesNotAlreadyKeepTheRate) {
  struct Case {
    const char* what;
    int target;
    bool vsync;
    int display;
    bool paces;
  };
  const Case cases[] = {
      {"no target", -1, false, 60, false},
      {"vsync at the target rate", 60, true, 60, false},
      {"vsync faster than the display", 120, true, 60, false},
      {"vsync, target below the display", 30, true, 60, true},
      {"no vsync", 60, false, 60, true},
      {"vsync on an unknown display", 60, true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FramePacer pacer;
    const Clock::time_point t0{};
    pacer.Delay(t0, c.target, c.vsync, c.display);
    const auto wait = pacer.Delay(t0 + 1ms, c.target, c.vsync, c.display);
    EXPECT_EQ(wait > Clock::duration::zero(), c.paces);
  }
}

TEST(FramePacer, SpacesFramesFromDeadlineToDeadline) {
  FramePacer pacer;
  const Clock::time_point t0{};
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 30.0));
  EXPECT_EQ(pacer.Delay(t0, 30, false, 60), Clock::duration::zero());
  // A quick frame waits out the rest of its period.
  EXPECT_EQ(pacer.Delay(t0 + 10ms, 30, false, 60), period - 10ms);
  // A frame that ran 5 ms long gets a shorter wait, so the rate holds on average.
  EXPECT_EQ(pacer.Delay(t0 + 2 * period + 5ms, 30, false, 60), Clock::duration::zero());
  EXPECT_EQ(pacer.Delay(t0 + 2 * period + 10ms, 30, false, 60), period - 10ms);
  // A long stall starts a fresh schedule instead of rushing frames out to catch up.
  const auto late = t0 + 10 * period;
  EXPECT_EQ(pacer.Delay(late, 30, false, 60), Clock::duration::zero());
  EXPECT_EQ(pacer.Delay(late + 1ms, 30, false, 60), period - 1ms);
}

}  // namespace
