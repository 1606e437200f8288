#pragma once
// Holds frames to Time::targetFrameRate() when the display does not: with vsync off, or with a
// target below the display's rate. Frames are spaced from deadline to deadline, so a frame that
// ran long is followed by a shorter wait; one that fell more than a whole period behind starts
// a fresh schedule instead of rushing to catch up.

#include <chrono>
#include <optional>

namespace engine {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // How long to wait at `now` before the next frame; zero when no wait is due.
  Clock::duration Delay(Clock::time_point now, int targetFrameRate, bool vsync, int displayRate);

 private:
  std::optional<Clock::time_point> next_;
};

}  // namespace engine
