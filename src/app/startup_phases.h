#pragma once
// Where a start's time goes: each phase from the one before, up to the first frame of the title
// menu, told in one debug line ("Start-up: window 9.1 ms, renderer 2.0 ms, ...") once that frame
// has been drawn.

#include <chrono>
#include <string>
#include <vector>

namespace app {

class StartupPhases {
 public:
  using Clock = std::chrono::steady_clock;

  explicit StartupPhases(Clock::time_point start = Clock::now()) : start_(start), last_(start) {}

  // Ends the phase called `name` now.
  void Mark(std::string name);
  // After every frame of the start: on the first one drawn in `titleScene`, logs the phases and the
  // whole time, and from then on does nothing. Returns whether the start is over.
  bool AfterFrame(const std::string& activeScene, const std::string& titleScene, long long frame);
  bool done() const { return done_; }
  // Milliseconds from the start to the title menu's first frame (negative before it).
  double totalMs() const { return totalMs_; }
  // The line that was (or would be) logged.
  std::string Describe() const;

 private:
  struct Phase {
    std::string name;
    double ms;
  };
  static double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

  Clock::time_point start_;
  Clock::time_point last_;
  std::vector<Phase> phases_;
  long long titleFrame_ = -1;
  double totalMs_ = -1.0;
  bool done_ = false;
};

}  // namespace app
