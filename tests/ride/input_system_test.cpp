// The ride's input: the start in button steering, the control groups per mode, steering per mode,
// throttle and brake in both throttle modes, and the keyboard's wheelie and horn keys.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bike_fixture.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/time.h"
#include "engine/overlay/overlay.h"
#include "engine/ui/toggle.h"
#include "ride/pause_menu.h"
#include "ride/vehicle_audio.h"
#include "ride/wheelie.h"

namespace ride_test {
namespace {

// The clip holds seconds times 8000 samples, all 0.1, so one second gives 8000 of them. The cast
// drops any fraction of a sample.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds) {
  return AudioClip::Create(name, 1, 8000, std::vector<float>(static_cast<size_t>(seconds * 8000), 0.1f));
}

// The fixture builds the bike, its audio and the input system but runs no frame. A test can
// therefore still store preferences or preset fields that the first frame reads, and must call
// StartRide before it relies on the bike having been found.
class InputSystemTest : public RideTest {
 protected:
  void SetUp() override {
    // Stored before the ride's first frame; the horn test expects its source to come out at this
    // 0.7.
    PlayerPrefs::SetFloat("FXVolume", 0.7f);
    bike = MakeSpeedSource();
    // At 60 frames a second this makes dt x steerSpeed = 30 / 60 = 0.5, the factor behind the
    // expected steering values below.
    bike->steerSpeed = 30.0f;
    audio = bike->gameObject()->AddComponent<VehicleAudio>();
    // The horn does not loop, so the clip has to outlast the few frames for which a test holds the
    // key.
    audio->horn = Tone("Horn", 1.0f);
    input = MakeInputSystem();
  }

  // Runs the first frame (the input system finds the bike at its end), then applies stored modes
  // the way the pause menu does.
  void StartRide(int throttleMode = 1) {
    // The throttle mode goes in before the step, so the ride starts with it. The steer mode cannot
    // be chosen this way, because the first frame stores Buttons over whatever was there.
    PlayerPrefs::SetInt("ThrottleMode", throttleMode);
    world.Step();
  }
  // Call this after StartRide, or the first frame puts the mode back to Buttons. UpdateSettings
  // takes effect within the call, so tests check the groups without running a frame.
  void Apply(SteerMode mode) {
    PlayerPrefs::SetInt("SteerMode", static_cast<int>(mode));
    input->UpdateSettings();
  }

  // The cases fill this by position, so the order of the fields matters: {true, true, false, true,
  // false} is the parent, the steer buttons and the right throttle.
  struct Groups {
    bool parent, buttons, wheel, right, side;
    bool operator==(const Groups&) const = default;
  };
  // activeSelf reads an object's own flag and ignores its parents. A group under a hidden parent
  // still reads as shown, which the keyboard mode test depends on.
  Groups Shown() const {
    return {input->controlsParent->activeSelf(), input->steerButtons->activeSelf(), input->steeringWheel->activeSelf(),
            input->throttleRight->activeSelf(), input->throttleSide->activeSelf()};
  }

  BikeController* bike = nullptr;
  VehicleAudio* audio = nullptr;
  InputSystem* input = nullptr;
};

class RideStartTest : public InputSystemTest, public ::testing::WithParamInterface<int> {};

// The parameter is the steer mode left in the store by an earlier ride. It is set before the first
// frame, which has to override both it and the scene's preset.
TEST_P(RideStartTest, EveryRideStartsInButtonSteeringAndStoresIt) {
  PlayerPrefs::SetInt("SteerMode", GetParam());
  input->steerMode = SteerMode::SteeringWheel;  // whatever the scene presets
  EXPECT_FALSE(input->bikeRider) << "nothing is found before the end of the first frame";
  world.Step();
  EXPECT_EQ(input->steerMode, SteerMode::Buttons);
  // The fallback of -1 tells a missing entry from a stored one, so this passes only if the mode
  // was written back.
  EXPECT_EQ(PlayerPrefs::GetInt("SteerMode", -1), 1);
  EXPECT_EQ(input->bikeRider.get(), bike);
}

// Buttons is stored as 1, so 0 and 2 are values that must be overwritten and 1 is the one that
// stays.
INSTANTIATE_TEST_SUITE_P(StoredBefore, RideStartTest, ::testing::Values(0, 1, 2));

TEST_F(InputSystemTest, ShowsTheControlGroupsOfTheSteerMode) {
  StartRide();
  struct Case {
    SteerMode mode;
    Groups shown;
  };
  // Each case follows the one before without a reset, so a switch also has to hide what the last
  // mode showed. Going from Buttons to SteeringWheel, for example, must turn the steer buttons
  // off.
  const Case cases[] = {
      {SteerMode::Accelerometer, {true, false, false, false, true}},
      {SteerMode::Buttons, {true, true, false, true, false}},
      {SteerMode::SteeringWheel, {true, false, true, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Apply(c.mode);
    EXPECT_EQ(input->steerMode, c.mode);
    EXPECT_TRUE(Shown() == c.shown);
  }
}

TEST_F(InputSystemTest, StoredModesOutOfRangeKeepTheModeInForce) {
  StartRide(0);
  // The wheel is chosen because a ride starts in Buttons: falling back to the starting mode on a
  // bad value would show up as a change.
  Apply(SteerMode::SteeringWheel);
  for (int bad : {3, -1, 17}) {
    SCOPED_TRACE(bad);
    PlayerPrefs::SetInt("SteerMode", bad);
    PlayerPrefs::SetInt("ThrottleMode", bad);
    input->UpdateSettings();
    EXPECT_EQ(input->steerMode, SteerMode::SteeringWheel);
    EXPECT_EQ(input->throttleMode, ThrottleMode::Auto);
  }
}

TEST_F(InputSystemTest, KeyboardModeHidesAllControlsAndLeavingItShowsTheStoredMode) {
  StartRide();
  input->useKeyboard = true;
  input->UpdateSettings();
  EXPECT_TRUE(Shown() == (Groups{false, true, false, true, false})) << "only the parent is hidden";

  // The mode changes while the keyboard is in charge. The parent must stay hidden now, and the
  // wheel's groups must be the ones that appear once the keyboard is switched off.
  Apply(SteerMode::SteeringWheel);
  EXPECT_FALSE(input->controlsParent->activeSelf());
  input->useKeyboard = false;
  input->UpdateSettings();
  EXPECT_TRUE(Shown() == (Groups{true, false, true, true, false}));
}

TEST_F(InputSystemTest, TiltSteeringIgnoresTiltsUpToTwoTenthsOfG) {
  StartRide();
  Apply(SteerMode::Accelerometer);
  struct Case {
    float tilt;
    float steer;  // at 60 Hz with steerSpeed 30
  };
  // The steer is the whole tilt x 0.5, not just the part above the threshold: 0.3 gives 0.15, not
  // 0.05. A tilt of exactly 0.2 still counts as none.
  const Case cases[] = {{0.2f, 0.0f}, {-0.2f, 0.0f}, {0.1f, 0.0f}, {0.3f, 0.15f}, {-0.3f, -0.15f}, {1.0f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tilt);
    // A leftover value that no case expects, so a zero afterwards proves that the frame wrote it.
    bike->steerInput = 0.7f;
    script.SetAcceleration({c.tilt, 0.0f, 0.0f});
    world.Step();
    EXPECT_NEAR(bike->steerInput, c.steer, 1e-6f);
  }
}

TEST_F(InputSystemTest, KeyboardSteeringScalesTheHorizontalAxis) {
  StartRide();
  input->useKeyboard = true;
  input->UpdateSettings();
  script.PressKey(KeyCode::D);
  // One frame brings the axis to 0.05. Full axis x 1/60 x 30 x 2 is exactly 1, so with these
  // speeds the steer input equals the axis.
  world.Step();
  EXPECT_NEAR(bike->steerInput, 0.05f, 1e-5f) << "the axis after one frame";
  world.Step(25);
  EXPECT_NEAR(bike->steerInput, 1.0f, 1e-5f) << "full axis x dt x 30 x 2";
  script.ReleaseKey(KeyCode::D);
  script.PressKey(KeyCode::A);
  // The axis has to travel from full right through the centre to full left, which needs more
  // frames than the first press did.
  world.Step(40);
  EXPECT_NEAR(bike->steerInput, -1.0f, 1e-5f);
}

// The bike's scales multiply the keyboard's and the tilt's commands (and nothing else); a tilt
// asks no more than the bike's limit, however hard.
TEST_F(InputSystemTest, KeyboardAndTiltCommandsAreScaledPerBikeAndTiltIsCapped) {
  bike->keyboardSteerScale = 0.02f;
  bike->tiltSteerScale = 0.1f;
  bike->tiltSteerLimit = 0.03f;
  StartRide();
  struct Case {
    float tilt;
    float steer;  // at 60 Hz with steerSpeed 30: tilt x 0.5 x 0.1, within +-0.03
  };
  Apply(SteerMode::Accelerometer);
  // The limit applies after the scales: a tilt of 0.6 gives 0.6 x 0.5 x 0.1 = 0.03, just at the
  // limit, while 3.0 would give 0.15 and is cut to 0.03. The tilt of 0.2 is still ignored as too
  // small.
  const Case cases[] = {{0.2f, 0.0f}, {0.3f, 0.015f}, {-0.5f, -0.025f}, {0.6f, 0.03f}, {3.0f, 0.03f}, {-2.0f, -0.03f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tilt);
    script.SetAcceleration({c.tilt, 0.0f, 0.0f});
    world.Step();
    EXPECT_NEAR(bike->steerInput, c.steer, 1e-6f);
  }

  Apply(SteerMode::Buttons);
  // Clears the -0.03 left by the last tilt. Steer moves half of the way from the current value, so
  // without this the next call would end at -0.009 instead of 0.006.
  input->SteerUp();
  input->Steer(0.012f);
  EXPECT_NEAR(bike->steerInput, 0.006f, 1e-7f) << "the buttons are the reference, not scaled";

  input->useKeyboard = true;
  input->UpdateSettings();
  script.PressKey(KeyCode::D);
  world.Step(25);
  EXPECT_NEAR(bike->steerInput, 0.02f, 1e-7f) << "full axis x dt x 30 x 2 x the keyboard scale";
}

TEST_F(InputSystemTest, SteerEasesTowardsItsValueOutsideTiltModeAndSteerUpCentres) {
  StartRide();
  // Each call closes dt x steerSpeed = 0.5 of the remaining gap and writes to the bike directly,
  // with no frame in between: 0 to 0.5, then 0.5 to 0.75.
  input->Steer(1.0f);
  EXPECT_NEAR(bike->steerInput, 0.5f, 1e-6f);
  input->Steer(1.0f);
  EXPECT_NEAR(bike->steerInput, 0.75f, 1e-6f);
  input->SteerUp();
  EXPECT_EQ(bike->steerInput, 0.0f);

  Apply(SteerMode::SteeringWheel);
  input->Steer(-1.0f);
  EXPECT_NEAR(bike->steerInput, -0.5f, 1e-6f);

  Apply(SteerMode::Accelerometer);
  // No frame runs after this, so the tilt cannot overwrite the value and only Steer could change
  // it. SteerUp, unlike Steer, still works in tilt mode.
  bike->steerInput = 0.3f;
  input->Steer(1.0f);
  EXPECT_EQ(bike->steerInput, 0.3f) << "tilt steering ignores the on-screen steering";
  input->SteerUp();
  EXPECT_EQ(bike->steerInput, 0.0f);
}

TEST_F(InputSystemTest, AutoThrottleFollowsTheBrakeFromTheNextFrame) {
  StartRide(0);
  // The bike is found only at the end of the first frame, so the automatic throttle reaches it in
  // the second.
  world.Step();
  EXPECT_TRUE(bike->isThrottle);
  input->Brake(true);
  // The brake is on the bike as soon as the call returns. The throttle is worked out once a frame,
  // so it lets go only after the next step.
  EXPECT_TRUE(bike->isBrake);
  EXPECT_TRUE(input->isBraking);
  world.Step();
  EXPECT_FALSE(bike->isThrottle);
  input->Brake(false);
  world.Step();
  EXPECT_TRUE(bike->isThrottle);
  EXPECT_FALSE(bike->isBrake);
}

TEST_F(InputSystemTest, SwitchingToManualCutsTheThrottleAtOnce) {
  StartRide(0);
  world.Step();
  ASSERT_TRUE(bike->isThrottle);
  PlayerPrefs::SetInt("ThrottleMode", 1);
  input->UpdateSettings();
  EXPECT_EQ(input->throttleMode, ThrottleMode::Manual);
  // Checked before any frame runs: UpdateSettings itself has to release the throttle that the
  // automatic mode was holding.
  EXPECT_FALSE(bike->isThrottle);
  world.Step(10);
  EXPECT_FALSE(bike->isThrottle) << "the bike coasts until the throttle is held";
  input->Throttle(true);
  world.Step();
  EXPECT_TRUE(bike->isThrottle);
}

TEST_F(InputSystemTest, KeyboardThrottleAndBrakeKeys) {
  // Manual mode, so that W alone decides the throttle.
  StartRide(1);
  input->useKeyboard = true;
  input->UpdateSettings();

  script.PressKey(KeyCode::W);
  world.Step();
  EXPECT_TRUE(bike->isThrottle);
  script.ReleaseKey(KeyCode::W);
  world.Step();
  EXPECT_FALSE(bike->isThrottle);

  script.PressKey(KeyCode::S);
  world.Step();
  EXPECT_TRUE(bike->isBrake);
  EXPECT_TRUE(input->isBraking);
  script.ReleaseKey(KeyCode::S);
  world.Step();
  EXPECT_FALSE(bike->isBrake);
  EXPECT_FALSE(input->isBraking);
}

TEST_F(InputSystemTest, KeyboardAutoThrottleSeesTheBrakeOneFrameLate) {
  StartRide(0);
  input->useKeyboard = true;
  input->UpdateSettings();
  // Within a frame the automatic throttle is set first and the keys are read after it. On the
  // press, throttle and brake are therefore on together for one frame; on the release, the
  // throttle stays off for one frame more.
  script.PressKey(KeyCode::S);
  world.Step();
  EXPECT_TRUE(bike->isThrottle) << "read before this frame's brake keys";
  EXPECT_TRUE(bike->isBrake);
  world.Step();
  EXPECT_FALSE(bike->isThrottle);
  script.ReleaseKey(KeyCode::S);
  world.Step();
  EXPECT_FALSE(bike->isThrottle);
  world.Step();
  EXPECT_TRUE(bike->isThrottle);
}

TEST_F(InputSystemTest, HornWaitsForItsSourceThenFollowsTheControl) {
  // A press before the source exists does nothing and is not remembered: the horn is still silent
  // once the ride has started.
  input->Horn(true);
  EXPECT_FALSE(input->hornSource) << "the horn player is made at the end of the first frame";
  StartRide();
  // Taken only after StartRide, since there is no source to refer to before that.
  AudioSource& horn = *input->hornSource;
  EXPECT_EQ(horn.clip(), audio->horn);
  EXPECT_FLOAT_EQ(horn.volume(), 0.7f);
  EXPECT_FALSE(horn.loop);
  EXPECT_EQ(horn.spatialBlend(), 0.0f);
  EXPECT_FALSE(horn.isPlaying());

  // Horn starts and stops the source within the call; only the keyboard path below needs frames.
  input->Horn(true);
  EXPECT_TRUE(horn.isPlaying());
  input->Horn(false);
  EXPECT_FALSE(horn.isPlaying());

  input->useKeyboard = true;
  input->UpdateSettings();
  script.PressKey(KeyCode::Space);
  world.Step(5);
  EXPECT_TRUE(horn.isPlaying());
  script.ReleaseKey(KeyCode::Space);
  world.Step();
  EXPECT_FALSE(horn.isPlaying());
}

TEST_F(InputSystemTest, LeftShiftTogglesTheWheelie) {
  // Placed under the bike before the first frame, at whose end the input system looks for the
  // bike.
  GameObject* rider = GameObject::Create("Rider", bike->transform());
  auto* wheelie = rider->AddComponent<Wheelie>();
  bike->currentSpeed = 50.0f;
  StartRide();
  input->useKeyboard = true;
  input->UpdateSettings();
  script.TapKey(KeyCode::LeftShift);
  world.Step();
  EXPECT_TRUE(wheelie->state);
  // The tap is over, so this counts as a second press and flips the state from true back to false.
  script.PressKey(KeyCode::LeftShift);
  world.Step(3);
  EXPECT_FALSE(wheelie->state) << "once per press, not every frame it is held";
}

// A riding key pressed with keyboard riding off turns it on: stored as 3, the on-screen controls
// hidden, and said once. Other keys, and riding keys over a paused or crashed ride, change nothing.
struct RidingKeyCase {
  const char* name;
  KeyCode key;  // KeyCode::None: the gamepad's stick, pushed right
  bool turnsOn;
  bool paused = false;
  bool crashed = false;
};

// GoogleTest finds this through the argument's type, so it must stay in the same namespace as the
// struct. Failures then print the case's name instead of its raw bytes.
void PrintTo(const RidingKeyCase& c, std::ostream* os) { *os << c.name; }

class RidingKeyTest : public InputSystemTest, public ::testing::WithParamInterface<RidingKeyCase> {};

TEST_P(RidingKeyTest, ARidingKeyTurnsKeyboardRidingOnOnce) {
  const RidingKeyCase& c = GetParam();
  bike->SetEnabled(!c.crashed);  // a crash disables the bike
  // The pause menu beside the input system, with its keyboard switch.
  auto* menu = input->gameObject()->AddComponent<PauseMenu>();
  menu->useKeyboard = GameObject::Create("KeyboardToggle")->AddComponent<ui::Toggle>();
  StartRide();
  ASSERT_TRUE(input->controlsParent->activeSelf());
  // Paused only after the first frame, so the ride is set up as usual and the pause is the only
  // difference.
  if (c.paused) Time::SetTimeScale(0.0f);
  if (c.key == KeyCode::None) {
    script.SetGamepadStick({1.0f, 0.0f});
  } else {
    script.TapKey(c.key);
  }
  world.Step();

  EXPECT_EQ(input->useKeyboard, c.turnsOn);
  EXPECT_EQ(PlayerPrefs::GetInt("UseKeyboard", 0), c.turnsOn ? 3 : 0);
  EXPECT_EQ(input->controlsParent->activeSelf(), !c.turnsOn);
  EXPECT_EQ(Overlay::Get().currentToast(), c.turnsOn ? InputSystem::kKeyboardOnToast : "");
  EXPECT_EQ(menu->useKeyboard->isOn(), c.turnsOn) << "the pause menu's switch shows what is stored";
  // Cases that must change nothing end here; the rest goes on to the second switch.
  if (!c.turnsOn) return;

  // Off again from the pause menu, and a key again: on, without a second notice.
  world.StepSeconds(3.0);
  // The first notice has to be gone, or the last check could not tell it from a second one.
  ASSERT_EQ(Overlay::Get().currentToast(), "");
  input->useKeyboard = false;
  input->UpdateSettings();
  // Centres the stick, which in the Stick case is still pushed right and would turn keyboard
  // riding on without the key.
  script.SetGamepadStick({0.0f, 0.0f});
  script.TapKey(KeyCode::W);
  world.Step();
  EXPECT_TRUE(input->useKeyboard);
  EXPECT_EQ(Overlay::Get().currentToast(), "");
}

using K = KeyCode;
// The paused and crashed cases use DownArrow and W, which turn keyboard riding on in their own
// cases, so only the state of the ride makes the difference. The names become part of the test
// names and must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Keys, RidingKeyTest,
    ::testing::Values(RidingKeyCase{"W", K::W, true}, RidingKeyCase{"A", K::A, true}, RidingKeyCase{"S", K::S, true},
                      RidingKeyCase{"D", K::D, true}, RidingKeyCase{"Up", K::UpArrow, true},
                      RidingKeyCase{"Down", K::DownArrow, true}, RidingKeyCase{"Left", K::LeftArrow, true},
                      RidingKeyCase{"Right", K::RightArrow, true}, RidingKeyCase{"LeftShift", K::LeftShift, true},
                      RidingKeyCase{"RightShift", K::RightShift, true}, RidingKeyCase{"Stick", K::None, true},
                      RidingKeyCase{"Space", K::Space, false}, RidingKeyCase{"Escape", K::Escape, false},
                      RidingKeyCase{"C", K::C, false}, RidingKeyCase{"WhilePaused", K::DownArrow, false, true},
                      RidingKeyCase{"WhileCrashed", K::W, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ride_test
