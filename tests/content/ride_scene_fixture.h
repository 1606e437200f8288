#pragma once
// A real ride level ("Level1" unless chosen) in a headless engine: the test sets the stored choices, loads the scene and
// then rides it through its on-screen controls, as a player's fingers would.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/level_theme.h"
#include "content/ride_level.h"
#include "content/steer_wheel.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_simulation.h"
#include "ride/bike_controller.h"
#include "support/test_world.h"

namespace content_test {

using namespace engine;

struct RideChoices {
  int bike = 0;
  int throttleMode = 0;  // Auto: the bike is on the throttle unless braking
  int driveType = 1;     // no countdown
  int coins = 0;
  std::string scene = content::kLevel1;
  float steerSpeed = 14.0f;  // the first-run value
  bool keyboard = false;     // "UseKeyboard" stored as 3
};

class RideScene : public ::testing::Test {
 protected:
  void Load(const RideChoices& c = {}) {
    PlayerPrefs::SetInt("CurrentBike", c.bike);
    PlayerPrefs::SetInt("ThrottleMode", c.throttleMode);
    PlayerPrefs::SetInt("SelectedDriveType", c.driveType);
    PlayerPrefs::SetInt("Coins", c.coins);
    PlayerPrefs::SetFloat("SteerSpeed", c.steerSpeed);
    PlayerPrefs::SetInt("UseKeyboard", c.keyboard ? 3 : 0);
    PlayerPrefs::SetFloat("FXVolume", 0.7f);
    content::RegisterRideLevel(content::ThemeFor(c.scene), 1);
    SceneManager::LoadScene(c.scene);
    // The load, then the first frame, at whose end the ride's components find the bike.
    world.Step(2);
  }

  // Takes the traffic placed in the segments off the road: nothing to run into.
  void ClearTheRoad() {
    for (GameObject* car : GameObject::FindGameObjectsWithTag("Traffic Car")) {
      // A vehicle's parts carry its tag too; the body is the vehicle.
      if (car->GetComponent<Rigidbody>()) Destroy(car);
    }
    world.Step();
  }

  GameObject* Bike() const { return GameObject::FindWithTag("Player"); }
  ride::BikeController* Controller() const { return Bike()->GetComponent<ride::BikeController>(); }
  float Speed() const { return Controller()->currentSpeed; }
  Vector3 BikeAt() const { return Bike()->transform()->position(); }

  ui::Button* ButtonNamed(const std::string& name) { return ui::Find<ui::Button>(name); }
  bool Press(const std::string& name) { return ui::PointerDown(ButtonNamed(name)); }
  bool Lift(const std::string& name) { return ui::PointerUp(ButtonNamed(name)); }
  bool Click(const std::string& name) { return ui::Click(ButtonNamed(name)); }
  bool Shown(const std::string& name) const {
    for (ui::RectTransform* rt : FindObjectsOfType<ui::RectTransform>(true)) {
      if (rt->gameObject()->name == name) return rt->gameObject()->activeInHierarchy();
    }
    return false;
  }

  // Grabs the steering wheel's rim at the top and drags it round its centre, ten degrees a move, to
  // `degrees` (positive clockwise), keeping hold; LetGoOfWheel lifts the finger there.
  void TurnWheel(float degrees) {
    auto* wheel = ui::Find<content::SteerWheel>("Wheel");
    ASSERT_NE(wheel, nullptr);
    ui::EventSystem& events = ui::EventSystem::Get();
    ASSERT_EQ(events.PointerDown(ui::kSimulatedPointer, OnRim(0.0f)), wheel);
    const float step = degrees >= 0.0f ? 10.0f : -10.0f;
    for (float at = step; std::fabs(at) <= std::fabs(degrees) + 0.01f; at += step) {
      events.PointerMove(ui::kSimulatedPointer, OnRim(at));
      wheelAt_ = at;
    }
  }
  void LetGoOfWheel() { ui::EventSystem::Get().PointerUp(ui::kSimulatedPointer, OnRim(wheelAt_)); }

  // Frames until the condition holds; the seconds it took, or -1 if not within `limit` seconds.
  template <class Pred>
  double SecondsUntil(Pred pred, double limit) {
    const int frames = static_cast<int>(limit * 60.0);
    for (int i = 0; i <= frames; ++i) {
      if (pred()) return i / 60.0;
      world.Step();
    }
    return -1.0;
  }

  testing_support::TestWorld world;
  ScriptedInput& script = *InputService::Get().sourceAs<ScriptedInput>();

 private:
  // A point on the wheel's grip ring, `degrees` clockwise from its top.
  Vector2 OnRim(float degrees) const {
    const ui::Rect rect = ui::Find<content::SteerWheel>("Wheel")->rectTransform()->screenRect();
    const float a = degrees * Mathf::Deg2Rad;
    return rect.center() + Vector2(std::sin(a), std::cos(a)) * (rect.size.x * 0.4f);
  }
  float wheelAt_ = 0.0f;
};

}  // namespace content_test
