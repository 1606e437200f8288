/*
 * Feeds the bike its steering, throttle and brake values from whichever control scheme is active.
 * StartSequence finds the bike and wheelie at the end of the first frame, and UpdateSettings loads
 * the modes from the preference store. From then on Update polls the keyboard or the tilt sensor
 * through GetInput, while the on-screen controls call Steer, Throttle, Brake and the rest
 * directly. Both paths write the same bike fields and share isBraking, from which automatic
 * throttle is derived. GetInput may itself switch to the keyboard, after which it no longer reads
 * tilt.
 */
#include "ride/input_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/store/player_prefs.h"
#include "framework/native_toast.h"
#include "framework/plugin_manager.h"
#include "ride/bike_controller.h"
#include "ride/pause_menu.h"
#include "ride/vehicle_audio.h"
#include "ride/wheelie.h"

namespace ride {

using engine::Input;
using engine::KeyCode;

namespace {

// Tilts inside ±0.2 g, bounds included, do not steer.
constexpr float kTiltDeadZone = 0.2f;

}  // namespace

// The answer depends on when it is asked: steerMode holds its initial Accelerometer value until
// UpdateSettings has read the store.
bool SceneSteersByTilt() {
  const InputSystem* input = engine::FindObjectOfType<InputSystem>();
  return input && input->steerMode == SteerMode::Accelerometer;
}

void InputSystem::Start() { StartCoroutine(StartSequence()); }

engine::Coroutine InputSystem::StartSequence() {
  // By the end of the frame a PauseMenu started in the same frame has already set useKeyboard,
  // which UpdateSettings below depends on.
  co_await engine::WaitForEndOfFrame{};
  bikeRider = engine::FindObjectOfType<BikeController>();
  wheelie = engine::FindObjectOfType<Wheelie>();
  if (!bikeRider) engine::Log::Error("InputSystem: no BikeController in the scene, input is ignored");

  // Every ride begins in button steering; only the pause menu switches modes during a ride.
  engine::PlayerPrefs::SetInt("SteerMode", static_cast<int>(SteerMode::Buttons));
  engine::PlayerPrefs::Save();
  // Must come after the store is written, because UpdateSettings takes the mode from there and not
  // from the member.
  UpdateSettings();

  hornSource = gameObject()->AddComponent<engine::AudioSource>();
  hornSource->loop = false;
  hornSource->playOnAwake = false;
  hornSource->SetSpatialBlend(0.0f);
  hornSource->SetVolume(engine::PlayerPrefs::GetFloat("FXVolume", 0.0f));
  VehicleAudio* audio = bikeRider ? bikeRider->GetComponent<VehicleAudio>() : nullptr;
  if (audio) hornSource->SetClip(audio->horn);
}

void InputSystem::UpdateSettings() {
  const int steer = engine::PlayerPrefs::GetInt("SteerMode", 0);
  // A stored value outside 0 to 2 leaves the current mode in force.
  if (steer >= 0 && steer <= 2) steerMode = static_cast<SteerMode>(steer);

  const int throttle = engine::PlayerPrefs::GetInt("ThrottleMode", 0);
  if (throttle == 0) {
    throttleMode = ThrottleMode::Auto;
  } else if (throttle == 1) {
    throttleMode = ThrottleMode::Manual;
    // Drops the throttle that automatic mode may have left on; otherwise the bike would keep
    // accelerating until a throttle control was pressed and released.
    if (bikeRider) bikeRider->isThrottle = false;
  }

  if (useKeyboard) {
    // The four mode groups keep their state under the hidden parent.
    engine::SetShown(controlsParent, false);
    return;
  }
  engine::SetShown(controlsParent, true);
  engine::SetShown(steerButtons, steerMode == SteerMode::Buttons);
  engine::SetShown(steeringWheel, steerMode == SteerMode::SteeringWheel);
  // The two throttle groups are alternatives chosen by the steering mode, not by the throttle
  // mode, so exactly one is switched on.
  engine::SetShown(throttleRight, steerMode != SteerMode::Accelerometer);
  engine::SetShown(throttleSide, steerMode == SteerMode::Accelerometer);
}

void InputSystem::Update() {
  if (bikeRider) GetInput();
}

bool InputSystem::RidingKeyPressed() const {
  using K = KeyCode;
  // Only a fresh press counts, so a key held since before does not trigger the switch. Space is
  // left out: the horn alone does not turn keyboard riding on.
  for (K key :
       {K::W, K::A, K::S, K::D, K::UpArrow, K::DownArrow, K::LeftArrow, K::RightArrow, K::LeftShift, K::RightShift}) {
    if (Input::GetKeyDown(key)) return true;
  }
  // The gamepad's stick steers through the keyboard's axis: moved with no steering key held.
  const bool steeringKey =
      Input::GetKey(K::A) || Input::GetKey(K::D) || Input::GetKey(K::LeftArrow) || Input::GetKey(K::RightArrow);
  return !steeringKey && Input::GetAxisRaw("Horizontal") != 0.0f;
}

void InputSystem::TurnOnKeyboard() {
  // Set before UpdateSettings, which reads it to decide whether to hide the on-screen controls.
  useKeyboard = true;
  engine::PlayerPrefs::SetInt("UseKeyboard", 3);
  UpdateSettings();
  // The pause menu's switch shows what is stored.
  if (PauseMenu* menu = GetComponent<PauseMenu>(); menu && menu->useKeyboard) {
    menu->useKeyboard->SetIsOnWithoutNotify(true);
  }
  // If the player turns keyboard riding off and presses a riding key again, it comes back on
  // without a second message.
  if (toldKeyboard_) return;
  toldKeyboard_ = true;
  if (framework::PluginManager::Instance) {
    framework::PluginManager::Instance->ShowToast(kKeyboardOnToast);
  } else {
    framework::NativeToast::Show(kKeyboardOnToast);
  }
}

void InputSystem::GetInput() {
  BikeController& bike = *bikeRider;
  const float dt = engine::Time::deltaTime();
  const float S = bike.steerSpeed;

  // A desktop player's first try is a key: keyboard riding comes on by itself. Not from keys that
  // work a menu over a paused or crashed ride.
  if (!useKeyboard && bike.enabled() && engine::Time::timeScale() > 0.0f && RidingKeyPressed()) TurnOnKeyboard();

  if (useKeyboard) {
    // An axis of 1 with a 0.02 s frame, steerSpeed 50 and a scale of 1 gives 1 * 0.02 * 50 * 2 =
    // 2.
    bike.steerInput = Input::GetAxis("Horizontal") * dt * S * 2.0f * bike.keyboardSteerScale;

    if (throttleMode == ThrottleMode::Manual) {
      if (Input::GetKey(KeyCode::W)) bike.isThrottle = true;
      if (Input::GetKeyUp(KeyCode::W)) bike.isThrottle = false;
    } else {
      // Uses isBraking as the previous frame left it, since S is read further down; automatic
      // throttle therefore cuts out one frame after S goes down.
      bike.isThrottle = !isBraking;
    }

    if (Input::GetKey(KeyCode::S)) bike.isBrake = isBraking = true;
    if (Input::GetKeyUp(KeyCode::S)) bike.isBrake = isBraking = false;

    if (Input::GetKeyDown(KeyCode::LeftShift)) StartWheelie();

    // Called every frame while Space is held. Horn ignores the call while the clip plays and
    // starts it again once it has ended.
    if (Input::GetKey(KeyCode::Space)) Horn(true);
    if (Input::GetKeyUp(KeyCode::Space)) Horn(false);
    // Leaves before the touch and tilt code, which would otherwise overwrite the keyboard's
    // values.
    return;
  }

  if (steerMode == SteerMode::Accelerometer) {
    const float a = Input::acceleration().x;
    // Past the dead zone the whole reading counts, not just the excess: with a 0.02 s frame,
    // steerSpeed 50 and a scale of 1, a reading of 0.2 gives 0 and 0.5 gives 0.5.
    const float tilt = (a > kTiltDeadZone || a < -kTiltDeadZone) ? a * dt * S * bike.tiltSteerScale : 0.0f;
    // tiltSteerLimit must not be negative, because std::clamp is undefined when its lower bound
    // exceeds the upper.
    bike.steerInput = std::clamp(tilt, -bike.tiltSteerLimit, bike.tiltSteerLimit);
  }
  if (throttleMode == ThrottleMode::Auto) bike.isThrottle = !isBraking;
}

// Moves only part of the way per call, so a control has to keep calling it. With steerSpeed 5 and
// 0.02 s frames, steering from 0 towards 1 goes 0.1, then 0.19. Tilt mode is refused because
// GetInput sets steerInput itself there.
void InputSystem::Steer(float value) {
  if (steerMode == SteerMode::Accelerometer || !bikeRider) return;
  bikeRider->steerInput =
      engine::Mathf::Lerp(bikeRider->steerInput, value, engine::Time::deltaTime() * bikeRider->steerSpeed);
}

void InputSystem::SteerUp() {
  if (bikeRider) bikeRider->steerInput = 0.0f;
}

// In automatic mode the next GetInput replaces this value.
void InputSystem::Throttle(bool state) {
  if (bikeRider) bikeRider->isThrottle = state;
}

void InputSystem::Brake(bool state) {
  if (bikeRider) bikeRider->isBrake = state;
  // Kept in step with the bike's brake so that automatic throttle releases while braking and
  // resumes afterwards.
  isBraking = state;
}

void InputSystem::StartWheelie() {
  if (wheelie) wheelie->WheelieInput();
}

void InputSystem::Horn(bool state) {
  if (!hornSource) return;
  if (state && !hornSource->isPlaying()) {
    hornSource->Play();
  } else if (!state && hornSource->isPlaying()) {
    hornSource->Stop();
  }
}

}  // namespace ride
