// How long each bike takes to cross one lane with each steering mode, in simulated time on the
// real "Level1" with an empty road: the control is applied from straight ahead at riding speed and
// held until the bike is one lane (3.5 units) across. Printed per bike and mode at steering speeds
// 4, 14 (the first-run default) and 30, with the peak sideways speed at 30.
//
//   steering_bench

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/bike_tuning.h"
#include "content/level_theme.h"
#include "content/scene_registry.h"
#include "content/steer_wheel.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input.h"
#include "engine/render/render_service.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_simulation.h"
#include "ride/bike_controller.h"
#include "ride/input_system.h"

namespace {

using engine::Vector2;

constexpr float kLane = 3.5f;
// Frame time, frame counts and speeds all derive from this one value, so changing it alters the
// simulation step along with the arithmetic.
constexpr int kFrameRate = 60;

// One way of steering. `apply` is called once, from inside Cross, and nothing releases the control
// afterwards, so it stays held for the whole measurement.
struct Mode {
  const char* name;
  int steerMode;  // what the pause menu would store
  // Also set for the stick, since it selects the value stored under "UseKeyboard": 3 when true, 0
  // otherwise.
  bool keyboard;
  std::function<void(engine::ScriptedInput&)> apply;
};

// Drags the wheel from its top clockwise to `degrees`, ten degrees a move, and keeps holding it.
void TurnWheel(float degrees) {
  auto* wheel = engine::ui::Find<content::SteerWheel>("Wheel");
  if (!wheel) return;
  const engine::ui::Rect rect = wheel->rectTransform()->screenRect();
  // 0.4 of the width is less than the half width, so the pointer stays within the wheel's
  // rectangle.
  const float r = rect.size.x * 0.4f;
  auto at = [&](float deg) {
    const float a = deg * engine::Mathf::Deg2Rad;
    // Sine on x and cosine on y put 0 degrees at the top: 0 gives (0, r) and 90 gives (r, 0).
    return rect.center() + Vector2(std::sin(a), std::cos(a)) * r;
  };
  engine::ui::EventSystem& events = engine::ui::EventSystem::Get();
  events.PointerDown(engine::ui::kSimulatedPointer, at(0.0f));
  // 120 degrees takes twelve moves; an angle that is no multiple of ten would stop at the last ten
  // below it. No pointer-up follows, which keeps the wheel held.
  for (float deg = 10.0f; deg <= degrees; deg += 10.0f) events.PointerMove(engine::ui::kSimulatedPointer, at(deg));
}

struct Result {
  // Stays -1 when the bike does not get one lane across within the three seconds allowed.
  double seconds = -1.0;
  float peakSide = 0.0f;
};

// Measures one crossing in an engine of its own, so nothing carries over from one bike, mode or
// speed to the next.
Result Cross(int bike, const Mode& mode, float steerSpeed) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ht-steering-bench-" + std::to_string(getpid()));
  // Every call in this process uses the same path, so it is emptied first to start from fresh
  // preferences.
  std::filesystem::remove_all(dir);
  Result result;
  {
    engine::EngineConfig config;
    config.dataDir = dir;
    config.fixedFrameTime = 1.0 / kFrameRate;
    config.writeLogFile = false;
    engine::Engine engine(std::move(config));
    engine::RenderService::Get().SetBuildsFramesWithoutDrawing(false);
    using engine::PlayerPrefs;
    PlayerPrefs::SetInt("CurrentBike", bike);
    PlayerPrefs::SetInt("SelectedDriveType", 3);
    PlayerPrefs::SetInt("ThrottleMode", 0);
    PlayerPrefs::SetFloat("SteerSpeed", steerSpeed);
    PlayerPrefs::SetFloat("FXVolume", 0.0f);
    PlayerPrefs::SetInt("UseKeyboard", mode.keyboard ? 3 : 0);
    content::RegisterScenes();
    engine::SceneManager::LoadScene(content::kLevel1);
    for (int i = 0; i < 2; ++i) engine.Frame();
    // The pause menu's switch of steer mode, once the ride has begun in buttons.
    auto* input = engine::FindObjectOfType<ride::InputSystem>();
    PlayerPrefs::SetInt("SteerMode", mode.steerMode);
    // Must follow the SetInt above, so that the new mode is already stored when the settings are
    // updated.
    input->UpdateSettings();
    // Two seconds, 120 frames, with no control applied, to bring the bike to riding speed before
    // the start position is taken.
    for (int i = 0; i < 2 * kFrameRate; ++i) engine.Frame();

    auto* rider = engine::FindObjectOfType<ride::BikeController>();
    auto& script = *engine::InputService::Get().sourceAs<engine::ScriptedInput>();
    const float startX = rider->transform()->position().x;
    float previousX = startX;
    mode.apply(script);
    // The position is checked before the frame is run, so `frame` counts the frames simulated
    // since the control was applied: a crossing seen at 30 is 0.50 s.
    for (int frame = 0; frame <= 3 * kFrameRate; ++frame) {
      const float x = rider->transform()->position().x;
      // Signed, so only movement towards positive x counts: 0.25 units in a frame is 15 units a
      // second. Updated before the lane test, so the crossing frame is included.
      result.peakSide = std::max(result.peakSide, (x - previousX) * kFrameRate);
      previousX = x;
      if (x - startX >= kLane) {
        result.seconds = static_cast<double>(frame) / kFrameRate;
        break;
      }
      engine.Frame();
    }
    engine.Shutdown();
  }
  // The engine is gone by the end of the block above, before its data folder is deleted.
  std::filesystem::remove_all(dir);
  return result;
}

}  // namespace

int main() {
  engine::Log::SetStderrLevel(engine::LogLevel::None);
  using engine::KeyCode;
  // The button is looked up when the control is applied, because each ride has its own interface.
  auto button = [](engine::ScriptedInput&) {
    engine::ui::PointerDown(engine::ui::Find<engine::ui::Button>("SteerRight"));
  };
  auto key = [](engine::ScriptedInput& s) { s.PressKey(KeyCode::D); };
  auto stick = [](engine::ScriptedInput& s) { s.SetGamepadStick({1.0f, 0.0f}); };
  auto tilt = [](float g) { return [g](engine::ScriptedInput& s) { s.SetAcceleration({g, 0.0f, 0.0f}); }; };
  auto wheel = [](float degrees) { return [degrees](engine::ScriptedInput&) { TurnWheel(degrees); }; };
  const std::vector<Mode> modes = {
      {"buttons", 1, false, button},       {"wheel", 2, false, wheel(120.0f)}, {"wheel half", 2, false, wheel(60.0f)},
      {"keyboard", 1, true, key},          {"stick", 1, true, stick},          {"tilt 0.3g", 0, false, tilt(0.3f)},
      {"tilt 0.5g", 0, false, tilt(0.5f)}, {"tilt 1g", 0, false, tilt(1.0f)},
  };
  const float speeds[] = {4.0f, 14.0f, 30.0f};
  const auto& bikes = content::DefaultBikeTunings();
  std::printf("Seconds to cross one lane (%.1f units) at steering speed 4 / 14 / 30; peak sideways speed at 30\n",
              kLane);
  std::printf("%-14s", "bike");
  for (const Mode& m : modes) std::printf(" | %-22s", m.name);
  std::printf("\n");
  float fastest = 0.0f;
  // The index is what Cross stores as "CurrentBike", so the rows follow the order of the tuning
  // table.
  for (size_t b = 0; b < bikes.size(); ++b) {
    std::printf("%-14s", bikes[b].name.c_str());
    for (const Mode& m : modes) {
      Result r[3];
      // Three rides for each of eight modes make 24 engine runs per bike.
      for (int s = 0; s < 3; ++s) r[s] = Cross(static_cast<int>(b), m, speeds[s]);
      fastest = std::max(fastest, r[2].peakSide);
      std::printf(" | %.2f %.2f %.2f %4.1fu/s", r[0].seconds, r[1].seconds, r[2].seconds, r[2].peakSide);
    }
    std::printf("\n");
  }
  // Dividing by the frame rate takes one physics step per frame: 30 units a second would be 0.50
  // units a step.
  std::printf("fastest sideways speed of any mode: %.1f units/s (%.2f units a physics step)\n", fastest,
              fastest / kFrameRate);
  return 0;
}
