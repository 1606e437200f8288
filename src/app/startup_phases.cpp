/*
 * Splits the start into named phases, each Mark charging the time since the previous one to its
 * name. AfterFrame closes the last phase, logs the line and freezes the record once the title
 * scene is active.
 */
#include "app/startup_phases.h"

#include <cstdio>

#include "engine/core/log.h"

namespace app {
namespace {

std::string Figure(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", ms);
  return text;
}

}  // namespace

void StartupPhases::Mark(std::string name) {
  if (done_) return;
  const Clock::time_point now = Clock::now();
  phases_.push_back({std::move(name), Ms(now - last_)});
  last_ = now;
}

bool StartupPhases::AfterFrame(const std::string& activeScene, const std::string& titleScene, long long frame) {
  if (done_) return true;
  if (activeScene != titleScene) return false;
  titleFrame_ = frame;
  // This must come before done_ is set, or Mark would return early. It also moves last_, which the
  // total is measured to.
  Mark("frames to the title menu");
  totalMs_ = Ms(last_ - start_);
  done_ = true;
  engine::Log::Debug(Describe());
  return true;
}

std::string StartupPhases::Describe() const {
  std::string line = "Start-up:";
  for (size_t i = 0; i < phases_.size(); ++i) {
    line += (i ? ", " : " ") + phases_[i].name + " " + Figure(phases_[i].ms);
  }
  if (done_) line += "; first title-menu frame (frame " + std::to_string(titleFrame_) + ") after " + Figure(totalMs_);
  return line;
}

}  // namespace app
