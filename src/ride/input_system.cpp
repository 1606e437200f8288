#include "ride/input_system.h"

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/store/player_prefs.h"
#include "ride/bike_controller.h"
#include "ride/vehicle_audio.h"
#include "ride/wheelie.h"

namespace ride {

using engine::Input;
using engine::KeyCode;

namespace {

// Tilts inside ±0.2 g, bounds included, do not steer.
constexpr float kTiltDeadZone = 0.2f;

}  // namespace

bool SceneSteersByTilt() {
  const InputSystem* input = engine::FindObjectOfType<InputSystem>();
  return input && input->steerMode == SteerMode::Accelerometer;
}

void InputSystem::Start() { StartCoroutine(StartSequence()); }

engine::Coroutine InputSystem::StartSequence() {
  co_await engine::WaitForEndOfFrame{};
  bikeRider = engine::FindObjectOfType<BikeController>();
  wheelie = engine::FindObjectOfType<Wheelie>();
  if (!bikeRider) engine::Log::Error("InputSystem: no BikeController in the scene, input is ignored");

  // Every ride begins in button steering; only the pause menu switches modes during a ride.
  engine::PlayerPrefs::SetInt("SteerMode", static_cast<int>(SteerMode::Buttons));
  engine::PlayerPrefs::Save();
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
  if (steer >= 0 && steer <= 2) steerMode = static_cast<SteerMode>(steer);

  const int throttle = engine::PlayerPrefs::GetInt("ThrottleMode", 0);
  if (throttle == 0) {
    throttleMode = ThrottleMode::Auto;
  } else if (throttle == 1) {
    throttleMode = ThrottleMode::Manual;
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
  engine::SetShown(throttleRight, steerMode != SteerMode::Accelerometer);
  engine::SetShown(throttleSide, steerMode == SteerMode::Accelerometer);
}

void InputSystem::Update() {
  if (bikeRider) GetInput();
}

void InputSystem::GetInput() {
  BikeController& bike = *bikeRider;
  const float dt = engine::Time::deltaTime();
  const float S = bike.steerSpeed;

  if (useKeyboard) {
    bike.steerInput = Input::GetAxis("Horizontal") * dt * S * 2.0f;

    if (throttleMode == ThrottleMode::Manual) {
      if (Input::GetKey(KeyCode::W)) bike.isThrottle = true;
      if (Input::GetKeyUp(KeyCode::W)) bike.isThrottle = false;
    } else {
      bike.isThrottle = !isBraking;
    }

    if (Input::GetKey(KeyCode::S)) bike.isBrake = isBraking = true;
    if (Input::GetKeyUp(KeyCode::S)) bike.isBrake = isBraking = false;

    if (Input::GetKeyDown(KeyCode::LeftShift)) StartWheelie();

    if (Input::GetKey(KeyCode::Space)) Horn(true);
    if (Input::GetKeyUp(KeyCode::Space)) Horn(false);
    return;
  }

  if (steerMode == SteerMode::Accelerometer) {
    const float a = Input::acceleration().x;
    bike.steerInput = (a > kTiltDeadZone || a < -kTiltDeadZone) ? a * dt * S : 0.0f;
  }
  if (throttleMode == ThrottleMode::Auto) bike.isThrottle = !isBraking;
}

void InputSystem::Steer(float value) {
  if (steerMode == SteerMode::Accelerometer || !bikeRider) return;
  bikeRider->steerInput =
      engine::Mathf::Lerp(bikeRider->steerInput, value, engine::Time::deltaTime() * bikeRider->steerSpeed);
}

void InputSystem::SteerUp() {
  if (bikeRider) bikeRider->steerInput = 0.0f;
}

void InputSystem::Throttle(bool state) {
  if (bikeRider) bikeRider->isThrottle = state;
}

void InputSystem::Brake(bool state) {
  if (bikeRider) bikeRider->isBrake = state;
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
