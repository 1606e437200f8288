/*
 * Reads and writes the clock state of the current engine, or a static fallback when there is none.
 * Nothing here advances the clock; the setters only keep their values in range, and the readers
 * choose between frame and physics-step values. The functions in detail return the raw counters
 * and double-precision times.
 */
#include "engine/core/time.h"

#include "engine/core/engine.h"

namespace engine {
namespace {

TimeState& State() {
  static TimeState fallback;  // before an engine exists: the defaults
  Engine* e = Engine::Current();
  return e ? e->time() : fallback;
}

}  // namespace

float Time::deltaTime() {
  const TimeState& s = State();
  // Code shared by frame updates and physics steps can call this in both and get the length of the
  // step it is running in.
  return s.inFixedStep ? s.fixedDeltaTime : s.deltaTime;
}
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return State().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
  // Zero or negative lengths are ignored and the previous step stays.
  if (seconds > 0.0f) State().fixedDeltaTime = seconds;
}
float Time::maximumDeltaTime() { return State().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) {
  if (seconds > 0.0f) State().maximumDeltaTime = seconds;
}
float Time::timeScale() { return State().timeScale; }
// Negative scales become 0, so scaled time can stop but not run backwards.
void Time::SetTimeScale(float scale) { State().timeScale = scale < 0.0f ? 0.0f : scale; }
float Time::time() {
  const TimeState& s = State();
  return static_cast<float>(s.inFixedStep ? s.fixedTime : s.time);
}
float Time::unscaledTime() { return static_cast<float>(State().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(State().fixedTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(State().realtime); }
long long Time::frameCount() { return State().frameCount; }
int Time::targetFrameRate() { return State().targetFrameRate; }
// Every value of zero or less is stored as -1, leaving one form for "no limit".
void Time::SetTargetFrameRate(int fps) { State().targetFrameRate = fps <= 0 ? -1 : fps; }
void Time::Suspend() { State().suspensions++; }
void Time::Unsuspend() {
  int& n = State().suspensions;
  // Stops at 0, so an extra Unsuspend cannot cancel a later Suspend.
  n = n > 0 ? n - 1 : 0;
}
bool Time::suspended() { return State().suspensions > 0; }

namespace detail {
long long FrameNow() { return State().frameCount; }
long long FixedStepNow() { return State().fixedStepCount; }
// Unlike Time::time, this ignores inFixedStep and keeps double precision.
double ScaledNow() { return State().time; }
double RealNow() { return State().realtime; }
}  // namespace detail

}  // namespace engine
