#include "ride/pause_menu.h"

#include <charconv>

#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/store/player_prefs.h"
#include "framework/plugin_manager.h"
#include "menus/load_script.h"
#include "ride/bike_controller.h"
#include "ride/camera_shake.h"
#include "ride/input_system.h"
#include "ride/vehicle_audio.h"

namespace ride {

using engine::PlayerPrefs;

namespace {

// Shortest text that reads back as the same value: "14", "12.5".
std::string AsText(float value) {
  char buffer[32];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void SetEngineVolume(float volume) {
  VehicleAudio* audio = engine::FindObjectOfType<VehicleAudio>();
  if (audio && audio->engineSource) audio->engineSource->SetVolume(volume);
}

}  // namespace

void PauseMenu::Start() {
  // Without notifying: the start only shows the stored settings; it does not re-store them.
  if (steerSpeed) steerSpeed->SetValueWithoutNotify(PlayerPrefs::GetFloat("SteerSpeed", 0.0f));
  ShowSteerSpeed();
  if (steerMode) steerMode->SetValueWithoutNotify(PlayerPrefs::GetInt("SteerMode", 0));
  if (throttleMode) throttleMode->SetValueWithoutNotify(PlayerPrefs::GetInt("ThrottleMode", 0));
  const bool keyboard = PlayerPrefs::GetInt("UseKeyboard", 0) == 3;
  if (useKeyboard) useKeyboard->SetIsOnWithoutNotify(keyboard);
  if (InputSystem* input = GetComponent<InputSystem>()) {
    input->useKeyboard = keyboard;
    input->UpdateSettings();
  } else {
    engine::Log::Error("PauseMenu: no InputSystem on its object, control settings apply to nothing");
  }
  StartCoroutine(FindCameraShake());
}

engine::Coroutine PauseMenu::FindCameraShake() {
  co_await engine::WaitForEndOfFrame{};
  camShake = engine::FindObjectOfType<CameraShake>();
}

void PauseMenu::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  // A running ride takes the press for its pause, so the framework's back key (the exit page)
  // waits for the next one; a ride already paused or finished leaves it to the framework.
  if (!isFinished && engine::Time::timeScale() > 0.0f) engine::Input::UseKey(engine::KeyCode::Escape);
  Pause();
}

void PauseMenu::Pause() {
  if (isFinished) return;
  // Fire and forget: without a hub, or without an ad to show, the pause goes on the same.
  if (framework::PluginManager::Instance) framework::PluginManager::Instance->ShowLevelFailedInterstitialAd();
  if (camShake) camShake->isActive = false;
  SetEngineVolume(0.0f);
  if (pauseMenu) pauseMenu->SetActive(true);
  engine::Time::SetTimeScale(0.0f);
}

void PauseMenu::Resume() {
  if (camShake) camShake->isActive = PlayerPrefs::GetInt("Vibrate", 0) == 3;
  SetEngineVolume(PlayerPrefs::GetFloat("FXVolume", 0.0f) - 0.3f);
  if (pauseMenu) pauseMenu->SetActive(false);
  engine::Time::SetTimeScale(1.0f);
}

void PauseMenu::Retry() { LoadThroughLoader(engine::SceneManager::GetActiveScene().name); }

void PauseMenu::Exit() { LoadThroughLoader(garageName); }

void PauseMenu::MainMenuBtn() { LoadThroughLoader("Menu"); }

void PauseMenu::LoadThroughLoader(const std::string& sceneName) {
  engine::Time::SetTimeScale(1.0f);
  if (LoadingScreen) LoadingScreen->SetActive(true);
  if (SceneLoading && SceneLoading->StartCoroutine(SceneLoading->LevelCoroutine(sceneName))) return;
  // Better a load without its progress bar than a player stuck on the pause panel.
  engine::Log::Error("PauseMenu: no active scene loader, loading \"" + sceneName + "\" directly");
  engine::SceneManager::LoadScene(sceneName);
}

void PauseMenu::SetTrue(engine::GameObject* temp) {
  if (temp) temp->SetActive(true);
}

void PauseMenu::SetFalse(engine::GameObject* temp) {
  if (temp) temp->SetActive(false);
}

void PauseMenu::SetSteerSpeed() {
  if (!steerSpeed) return;
  const float value = steerSpeed->value();
  PlayerPrefs::SetFloat("SteerSpeed", value);
  if (BikeController* bike = engine::FindObjectOfType<BikeController>()) bike->steerSpeed = value;
  ShowSteerSpeed();
}

void PauseMenu::ShowSteerSpeed() {
  if (steerSpeed && steerValueText) steerValueText->text = AsText(steerSpeed->value());
}

void PauseMenu::SelectSteerMode() {
  if (!steerMode) return;
  PlayerPrefs::SetInt("SteerMode", steerMode->value());
  engine::Log::Info("PauseMenu: SteerMode " + std::to_string(PlayerPrefs::GetInt("SteerMode", 0)));
  if (InputSystem* input = GetComponent<InputSystem>()) input->UpdateSettings();
}

void PauseMenu::SelectThrottleMode() {
  if (!throttleMode) return;
  PlayerPrefs::SetInt("ThrottleMode", throttleMode->value());
  if (InputSystem* input = GetComponent<InputSystem>()) input->UpdateSettings();
}

void PauseMenu::SetUseKeyboard() { StartCoroutine(ApplyKeyboardAtEndOfFrame()); }

engine::Coroutine PauseMenu::ApplyKeyboardAtEndOfFrame() {
  co_await engine::WaitForEndOfFrame{};
  if (!useKeyboard) co_return;
  const bool on = useKeyboard->isOn();
  PlayerPrefs::SetInt("UseKeyboard", on ? 3 : 0);
  if (InputSystem* input = GetComponent<InputSystem>()) {
    input->useKeyboard = on;
    input->UpdateSettings();
  }
}

}  // namespace ride
