// The pause menu inside a ride: pausing and resuming, leaving the ride, the control settings applied
// to the running ride and kept for the next one, and the first ride's help overlay.

#include "ride/pause_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "menus/load_script.h"
#include "ride/camera_shake.h"
#include "ride/starting_help.h"
#include "ride_manager_fixture.h"

namespace ride_manager_test {
namespace {

// Runs the pause menu inside a registered ride scene and checks its effect on time, sound, camera
// shake, stored settings and scene loading. SetUp stores the preferences, registers the scenes and
// loads the ride, whose builder fills the fixture's pointers. Tests then tap keys, call the menu
// or move its controls, and step the world where a change needs a frame. Each reload builds new
// objects and overwrites those pointers, so checks made after a Retry look at the next ride, which
// shares only the preferences with the one before.
constexpr const char* kRide = "PauseRide";

// A ride scene with the pieces the pause menu works on: the bike with its engine sound, the shaking
// camera, the input system with its control groups and the pause menu beside it, the pause panel,
// the loading overlay and its loader, the settings controls wired as the ride's panel wires them,
// and the help overlay. "Menu" and "Garage" are empty scenes to arrive in.
class PauseTest : public ::testing::Test {
 protected:
  // The preferences and scene builders must be in place before StartRide, because the ride takes
  // up its settings while it loads and runs its first frame.
  void SetUp() override {
    // The settings a first run leaves behind.
    PlayerPrefs::SetFloat("FXVolume", 0.7f);
    // 3 is the stored value for on. Other values, 1 included, count as off.
    PlayerPrefs::SetInt("Vibrate", 3);
    PlayerPrefs::SetFloat("SteerSpeed", 14.0f);
    PlayerPrefs::SetInt("ThrottleMode", 1);
    hub = GameObject::Create("PluginManager")->AddComponent<RecordingHub>();
    SceneManager::Register("Menu", 1, [](SceneStages&) { GameObject::Create("MenuManager"); });
    SceneManager::Register("Garage", 2, [](SceneStages&) { GameObject::Create("GarageManager"); });
    SceneManager::Register(kRide, 3, [this](SceneStages&) { BuildRide(); });
    StartRide();
  }

  // The time scale is global, so a test that ends paused would otherwise leave the next one frozen
  // at 0.
  void TearDown() override { Time::SetTimeScale(1.0f); }

  // Loads the ride and runs its first frame.
  void StartRide() {
    SceneManager::LoadScene(kRide);
    world.Step();
  }

  // Runs frames until the loads in flight have ended.
  std::string SceneAfterLoad() {
    // Runs a fixed number of frames and does not wait for a signal, so a load that needed more
    // than five would report the old scene.
    world.Step(5);
    return SceneManager::GetActiveScene().name;
  }

  float EngineVolume() const { return audio->engineSource->volume(); }

  testing_support::TestWorld world;
  // Declared after world so that the input source is looked up only once world exists. The result
  // is dereferenced unchecked: the source has to be a ScriptedInput.
  ScriptedInput& script = *InputService::Get().sourceAs<ScriptedInput>();
  RecordingHub* hub = nullptr;

  BikeController* bike = nullptr;
  VehicleAudio* audio = nullptr;
  CameraShake* shake = nullptr;
  InputSystem* input = nullptr;
  PauseMenu* menu = nullptr;
  menus::LoadScript* loader = nullptr;
  GameObject* panel = nullptr;
  GameObject* loading = nullptr;
  GameObject* help = nullptr;

 private:
  // Runs on every load of the ride and reassigns each pointer. A pointer copied from an earlier
  // ride must not be used after a reload.
  void BuildRide() {
    GameObject* bikeObject = GameObject::Create("Bike");
    bikeObject->tag = "Player";
    bikeObject->AddComponent<Rigidbody>()->SetUseGravity(false);
    bike = bikeObject->AddComponent<BikeController>();
    audio = bikeObject->AddComponent<VehicleAudio>();
    audio->EngineSound = Clip("engine");

    shake = GameObject::Create("Main Camera")->AddComponent<CameraShake>();

    GameObject* system = GameObject::Create("InputSystem");
    input = system->AddComponent<InputSystem>();
    input->controlsParent = GameObject::Create("Controls");
    Transform* controls = input->controlsParent->transform();
    input->throttleRight = GameObject::Create("ThrottleRight", controls);
    input->throttleSide = GameObject::Create("ThrottleSide", controls);
    input->steerButtons = GameObject::Create("SteerButtons", controls);
    input->steeringWheel = GameObject::Create("SteeringWheel", controls);

    menu = system->AddComponent<PauseMenu>();
    panel = GameObject::Create("PausePanel");
    panel->SetActive(false);
    menu->pauseMenu = panel;
    loading = GameObject::Create("LoadingScreen");
    loading->SetActive(false);
    menu->LoadingScreen = loading;
    loader = GameObject::Create("Loader")->AddComponent<menus::LoadScript>();
    menu->SceneLoading = loader;

    auto* slider = GameObject::Create("SteerSpeed")->AddComponent<ui::Slider>();
    // The range has to contain the values the tests use, 14 and 22.5.
    slider->minValue = 5.0f;
    slider->maxValue = 30.0f;
    // Captures a copy of the pointer and not the fixture, so the listener stays tied to the menu
    // of its own ride after the menu field moves on to the next. The new value is not passed
    // along, since SetSteerSpeed takes no argument.
    slider->onValueChanged.AddListener([m = menu](float) { m->SetSteerSpeed(); });
    menu->steerSpeed = slider;
    menu->steerValueText = GameObject::Create("SteerValue")->AddComponent<ui::Text>();
    auto* steer = GameObject::Create("SteerMode")->AddComponent<ui::Dropdown>();
    // The position in the list is the number stored under SteerMode: 1 for buttons, 2 for the
    // wheel.
    steer->options = {"TILT", "BUTTONS", "WHEEL"};
    steer->onValueChanged.AddListener([m = menu](int) { m->SelectSteerMode(); });
    menu->steerMode = steer;
    auto* throttle = GameObject::Create("ThrottleMode")->AddComponent<ui::Dropdown>();
    // Stored by position as well: 0 is automatic, 1 manual.
    throttle->options = {"AUTO", "MANUAL"};
    throttle->onValueChanged.AddListener([m = menu](int) { m->SelectThrottleMode(); });
    menu->throttleMode = throttle;
    auto* keyboard = GameObject::Create("UseKeyboard")->AddComponent<ui::Toggle>();
    keyboard->onValueChanged.AddListener([m = menu](bool) { m->SetUseKeyboard(); });
    menu->useKeyboard = keyboard;

    help = GameObject::Create("Help");
    help->AddComponent<StartingHelp>();
  }
};

TEST_F(PauseTest, EscapePausesAndResumeRestoresTheRide) {
  ASSERT_TRUE(shake->isActive);
  // The stored FXVolume of 0.7 less 0.3.
  EXPECT_NEAR(EngineVolume(), 0.4f, 1e-6f);

  // A tap only reaches the menu in the next frame, hence the Step after each one.
  script.TapKey(KeyCode::Escape);
  world.Step();
  EXPECT_EQ(hub->levelFailed, 1);
  EXPECT_FALSE(shake->isActive);
  EXPECT_EQ(EngineVolume(), 0.0f);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);

  // Game time stands still while the panel is up.
  const float frozenAt = Time::time();
  // Frames keep running at time scale 0, so an unchanged Time::time() shows that game time is
  // stopped, not the loop.
  world.StepSeconds(2.0);
  EXPECT_EQ(Time::time(), frozenAt);

  // A second pause repeats itself, interstitial request included.
  script.TapKey(KeyCode::Escape);
  world.Step();
  EXPECT_EQ(hub->levelFailed, 2);
  EXPECT_EQ(Time::timeScale(), 0.0f);

  menu->Resume();
  EXPECT_TRUE(shake->isActive);
  // Worked out again from the stored volume, as the pause had set the engine to 0.
  EXPECT_NEAR(EngineVolume(), 0.7f - 0.3f, 1e-6f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(PauseTest, ResumeTakesTheShakeFromTheStoredVibrate) {
  struct Case {
    int vibrate;
    bool shaking;
  };
  for (const Case c : {Case{3, true}, Case{0, false}, Case{1, false}}) {
    SCOPED_TRACE(c.vibrate);
    PlayerPrefs::SetInt("Vibrate", c.vibrate);
    // Pause switches the shake off in every case, so the value checked afterwards is the one
    // Resume set.
    menu->Pause();
    menu->Resume();
    EXPECT_EQ(shake->isActive, c.shaking);
  }
}

TEST_F(PauseTest, AFinishedRideIgnoresPause) {
  // With the flag set the key must do nothing at all: no hub call, no panel, no change of time
  // scale.
  menu->isFinished = true;
  script.TapKey(KeyCode::Escape);
  world.Step();
  EXPECT_EQ(hub->levelFailed, 0);
  EXPECT_TRUE(shake->isActive);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

// The framework's back key (the exit page) defers to a press the ride used for its pause.
TEST_F(PauseTest, OnlyARunningRideKeepsTheBackKeyPressForItself) {
  script.TapKey(KeyCode::Escape);
  world.Step();
  EXPECT_TRUE(Input::IsKeyUsed(KeyCode::Escape));
  ASSERT_EQ(Time::timeScale(), 0.0f);

  // The ride is already paused here. The press is still seen, as GetKeyDown shows, but is not
  // marked as used, so the back key can act on it.
  script.TapKey(KeyCode::Escape);
  world.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(Input::IsKeyUsed(KeyCode::Escape));

  menu->Resume();
  menu->isFinished = true;
  script.TapKey(KeyCode::Escape);
  world.Step();
  EXPECT_FALSE(Input::IsKeyUsed(KeyCode::Escape));
}

TEST_F(PauseTest, PausesWithoutAHub) {
  Destroy(hub->gameObject());
  // The destroyed hub is gone only after a frame; the assertion makes sure Pause really runs
  // without an instance.
  world.Step();
  ASSERT_FALSE(framework::PluginManager::Instance);
  menu->Pause();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

TEST_F(PauseTest, EachExitLoadsItsSceneAtNormalSpeedBehindTheLoadingScreen) {
  struct Case {
    // A plain function pointer is enough because the lambdas capture nothing; the menu is passed
    // in when called.
    void (*press)(PauseMenu&);
    const char* scene;
  };
  const Case cases[] = {{[](PauseMenu& m) { m.MainMenuBtn(); }, "Menu"},
                        {[](PauseMenu& m) { m.Exit(); }, "Garage"},
                        {[](PauseMenu& m) { m.Retry(); }, kRide}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    // The previous exit has left the ride, so each case needs a fresh one, which also renews menu
    // and loading.
    StartRide();
    menu->Pause();
    c.press(*menu);
    // Checked before any frame runs: the press itself must restore the speed, and the load must
    // not change it again.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_EQ(SceneAfterLoad(), c.scene);
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
}

TEST_F(PauseTest, WithoutALoaderTheSceneStillLoads) {
  Destroy(loader->gameObject());
  // After this frame the menu's SceneLoading points to a destroyed object, the case the fallback
  // has to handle.
  world.Step();
  menu->MainMenuBtn();
  EXPECT_TRUE(world.HasLog("PauseMenu: no active scene loader", LogLevel::Error));
  EXPECT_EQ(SceneAfterLoad(), "Menu");
}

TEST_F(PauseTest, TheSteeringSliderSteersTheRunningBikeAndTheNextRide) {
  EXPECT_EQ(menu->steerSpeed->value(), 14.0f);
  // Whole numbers are shown without decimals, while 22.5 below keeps its one.
  EXPECT_EQ(menu->steerValueText->text, "14");
  EXPECT_EQ(bike->steerSpeed, 14.0f);

  menu->Pause();
  menu->steerSpeed->SetValue(22.5f);
  EXPECT_EQ(bike->steerSpeed, 22.5f) << "at once, even while paused";
  EXPECT_EQ(menu->steerValueText->text, "22.5");
  EXPECT_EQ(PlayerPrefs::GetFloat("SteerSpeed", 0.0f), 22.5f);

  menu->Retry();
  SceneAfterLoad();
  // The slider and bike are new objects here, so 22.5 can only have come from the stored
  // preference.
  EXPECT_EQ(menu->steerSpeed->value(), 22.5f);
  EXPECT_EQ(bike->steerSpeed, 22.5f);
}

TEST_F(PauseTest, KeyboardModeHidesTheControlsAndStartsTheNextRide) {
  menu->Pause();
  menu->useKeyboard->SetIsOn(true);
  EXPECT_FALSE(PlayerPrefs::HasKey("UseKeyboard")) << "applied at the end of the frame";
  // The toggle's listener does not store anything at once, unlike the dropdowns, so the change
  // needs a frame.
  world.Step();
  // On is stored as 3 and off as 0. The fallback passed to GetInt differs from the expected value,
  // so a missing key fails the check.
  EXPECT_EQ(PlayerPrefs::GetInt("UseKeyboard", 0), 3);
  EXPECT_TRUE(input->useKeyboard);
  EXPECT_FALSE(input->controlsParent->activeSelf());

  menu->Retry();
  SceneAfterLoad();
  EXPECT_TRUE(menu->useKeyboard->isOn());
  EXPECT_TRUE(input->useKeyboard);
  EXPECT_FALSE(input->controlsParent->activeSelf());

  // Off again: the on-screen controls of the ride's button steering come back.
  menu->useKeyboard->SetIsOn(false);
  world.Step();
  EXPECT_EQ(PlayerPrefs::GetInt("UseKeyboard", 3), 0);
  EXPECT_FALSE(input->useKeyboard);
  EXPECT_TRUE(input->controlsParent->activeSelf());
  EXPECT_TRUE(input->steerButtons->activeSelf());
  EXPECT_FALSE(input->steeringWheel->activeSelf());
}

TEST_F(PauseTest, TheModeDropdownsSwitchTheRideAtOnce) {
  // Establishes the starting mode, so that the checks below show a real switch.
  ASSERT_EQ(input->steerMode, SteerMode::Buttons);
  menu->steerMode->SetValue(2);
  EXPECT_EQ(PlayerPrefs::GetInt("SteerMode", 0), 2);
  EXPECT_TRUE(world.HasLog("PauseMenu: SteerMode 2"));
  EXPECT_EQ(input->steerMode, SteerMode::SteeringWheel);
  EXPECT_TRUE(input->steeringWheel->activeSelf());
  EXPECT_FALSE(input->steerButtons->activeSelf());

  // Manual comes from the ThrottleMode of 1 stored in SetUp.
  ASSERT_EQ(input->throttleMode, ThrottleMode::Manual);
  menu->throttleMode->SetValue(0);
  EXPECT_EQ(PlayerPrefs::GetInt("ThrottleMode", 1), 0);
  EXPECT_EQ(input->throttleMode, ThrottleMode::Auto);
}

TEST_F(PauseTest, TheSteerModeDropdownShowsTheModeStoredBeforeTheRide) {
  PlayerPrefs::SetInt("SteerMode", 0);
  StartRide();
  // The dropdown still shows 0 although the store holds 1 by now, so it must read the stored mode
  // before the ride's start overwrites it.
  EXPECT_EQ(menu->steerMode->value(), 0);
  EXPECT_EQ(input->steerMode, SteerMode::Buttons) << "every ride begins in button steering";
  EXPECT_EQ(PlayerPrefs::GetInt("SteerMode", 0), 1);
}

TEST_F(PauseTest, TheHelpStaysTenSecondsOfRidingOnTheFirstRideOnly) {
  world.StepSeconds(4.0);
  menu->Pause();
  world.StepSeconds(8.0);
  menu->Resume();
  // 4.0 + 5.9 = 9.9 seconds of riding, just short of ten; the 0.2 below crosses the limit.
  // Counting the 8 paused seconds would have hidden the help long before.
  world.StepSeconds(5.9);
  EXPECT_TRUE(help->activeSelf()) << "the pause does not count";
  EXPECT_FALSE(PlayerPrefs::HasKey("FirstHelp"));
  world.StepSeconds(0.2);
  EXPECT_FALSE(help->activeSelf());
  // This value is what makes the next ride hide the help within its first frame.
  EXPECT_EQ(PlayerPrefs::GetInt("FirstHelp", 0), 3);

  StartRide();
  EXPECT_FALSE(help->activeSelf());
}

TEST_F(PauseTest, TheHelpComesBackWhenTheFirstRideEndsEarly) {
  world.StepSeconds(6.0);
  menu->Retry();
  SceneAfterLoad();
  EXPECT_FALSE(PlayerPrefs::HasKey("FirstHelp"));
  EXPECT_TRUE(help->activeSelf());
  // Counting starts from zero again: the 6 seconds of the abandoned ride do not shorten this one.
  world.StepSeconds(10.1);
  EXPECT_FALSE(help->activeSelf());
}

}  // namespace
}  // namespace ride_manager_test
