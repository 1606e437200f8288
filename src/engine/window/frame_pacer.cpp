/*
 * Turns a target frame rate into a wait, carrying the next deadline from call to call.
 */
#include "engine/window/frame_pacer.h"

namespace engine {

FramePacer::Clock::duration FramePacer::Delay(Clock::time_point now, int targetFrameRate, bool vsync, int displayRate) {
  const bool displayPaces = vsync && displayRate > 0 && targetFrameRate >= displayRate;
  if (targetFrameRate <= 0 || displayPaces) {
    next_.reset();
    return Clock::duration::zero();
  }
  const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFrameRate));
  // At 50 fps the period is 20 ms: 25 ms past the deadline restarts the schedule, 5 ms past keeps
  // it.
  if (!next_ || now - *next_ > period) {
    next_ = now + period;
    return Clock::duration::zero();
  }
  const Clock::time_point due = *next_;
  *next_ += period;
  return due > now ? due - now : Clock::duration::zero();
}

}  // namespace engine
