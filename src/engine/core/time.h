#pragma once
// Game time. Scaled values stand still at time scale 0; unscaled and real-time values go on.

namespace engine {

class Time {
 public:
  // Seconds of the current frame, scaled and capped by maximumDeltaTime; inside a physics step,
  // the step length.
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  static float timeScale();
  static void SetTimeScale(float scale);
  // Scaled seconds since start-up (inside a physics step: the time of that step).
  static float time();
  static float unscaledTime();
  static float fixedTime();
  static float realtimeSinceStartup();
  static long long frameCount();
  // Frames per second the window aims for; -1 means as fast as the display allows.
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);

  // While another screen covers the game (a full-screen ad), scaled time stands still as it does on
  // a phone, whose game is paused behind the ad, without touching the game's own time scale.
  // Unscaled and real time go on. Holds nest.
  static void Suspend();
  static void Unsuspend();
  static bool suspended();
};

// The engine's clock state; one per Engine.
struct TimeState {
  double time = 0.0;           // scaled
  double unscaledTime = 0.0;
  double fixedTime = 0.0;      // scaled time of the last physics step
  double realtime = 0.0;       // real seconds since start-up
  double accumulator = 0.0;    // scaled time not yet consumed by physics steps
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float fixedDeltaTime = 1.0f / 60.0f;
  float maximumDeltaTime = 1.0f / 3.0f;
  float timeScale = 1.0f;
  long long frameCount = 0;
  long long fixedStepCount = 0;  // physics steps completed since start-up
  int targetFrameRate = -1;
  int suspensions = 0;
  bool inFixedStep = false;
};

}  // namespace engine
