#pragma once
// The player's ride input turned into the bike's commands: steering, throttle, brake, wheelie and
// horn, for tilt, on-screen buttons, an on-screen steering wheel or the keyboard (and a gamepad's
// stick, through the keyboard's axis). It also decides which groups of on-screen controls are
// visible, and turns keyboard riding on when a riding key is pressed with it off.

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace ride {

class BikeController;
class Wheelie;

// Stored as these integers under "SteerMode".
enum class SteerMode { Accelerometer = 0, Buttons = 1, SteeringWheel = 2 };
// Stored as these integers under "ThrottleMode".
enum class ThrottleMode { Auto = 0, Manual = 1 };

class InputSystem : public engine::Component {
 public:
  // Said once a ride, when a riding key turns keyboard riding on.
  static constexpr const char* kKeyboardOnToast = "Keyboard riding on";

  ThrottleMode throttleMode = ThrottleMode::Auto;
  SteerMode steerMode = SteerMode::Accelerometer;
  engine::Ref<BikeController> bikeRider;
  engine::Ref<Wheelie> wheelie;
  bool useKeyboard = false;
  engine::Ref<engine::GameObject> throttleRight;
  engine::Ref<engine::GameObject> throttleSide;
  engine::Ref<engine::GameObject> steerButtons;
  engine::Ref<engine::GameObject> steeringWheel;
  engine::Ref<engine::GameObject> controlsParent;
  bool isBraking = false;
  engine::Ref<engine::AudioSource> hornSource;

  // Bound to the on-screen controls.
  void Steer(float value);
  void SteerUp();
  void Throttle(bool state);
  void Brake(bool state);
  void StartWheelie();
  void Horn(bool state);

  // Re-reads the modes from the preference store and shows the matching control groups.
  void UpdateSettings();

  void Start() override;
  void Update() override;

 private:
  engine::Coroutine StartSequence();
  void GetInput();
  // W, A, S, D, an arrow or a Shift went down this frame, or the gamepad's stick moved.
  bool RidingKeyPressed() const;
  // Stores "UseKeyboard" = 3, hides the on-screen controls and says so, the first time in a ride.
  void TurnOnKeyboard();

  bool toldKeyboard_ = false;
};

// Whether the scene's input system steers by tilt; the bike and its lean components read it once
// when they start. False when the scene has no input system.
bool SceneSteersByTilt();

}  // namespace ride
