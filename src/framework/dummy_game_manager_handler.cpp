/*
 * Runs the sample level as a clock: StartGame resets it and requests an interstitial, Update
 * advances and shows it, and passing the limit ends the level with a popup and an ad. The popups
 * share one list, of which ShowPopup leaves a single name visible.
 */
#include "framework/dummy_game_manager_handler.h"

#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "framework/plugin_manager.h"

namespace framework {

void Dummy_GameManagerHandler::Start() {
  StartGame();
  // Home can leave the page while it is paused, so the scale may still be 0 when the scene starts
  // again.
  engine::Time::SetTimeScale(1.0f);
}

void Dummy_GameManagerHandler::StartGame() {
  timeValue = 0.0f;
  isTimeStart = true;
  if (PluginManager* hub = PluginManager::Instance.get()) {
    hub->LoadedAd = ADS::NEWREQUEST;
    hub->RequestInterstitial();
  }
}

void Dummy_GameManagerHandler::Update() {
  if (!isTimeStart) return;
  timeValue += engine::Time::deltaTime();
  if (text) {
    char shown[32];
    std::snprintf(shown, sizeof shown, "%.2f", timeValue);
    text->text = shown;
  }
  // The last frame may overshoot: 14.99 plus a 0.02 step ends the level at 15.01, already shown in
  // the text.
  if (timeValue > kLevelSeconds) GameCompleted();
}

void Dummy_GameManagerHandler::GameCompleted() {
  // The clock stays above the limit, so without this Update would complete the level again on each
  // frame.
  isTimeStart = false;
  ShowPopup("GameCompleted_UI");
  if (PluginManager* hub = PluginManager::Instance.get()) hub->ShowLevelCompletedInterstitialAd();
}

void Dummy_GameManagerHandler::GameFailed() {
  ShowPopup("GameFailed_UI");
  if (PluginManager* hub = PluginManager::Instance.get()) hub->ShowLevelFailedInterstitialAd();
}

void Dummy_GameManagerHandler::Pause() {
  // The time scale itself is the paused flag, so one button both pauses and resumes.
  if (engine::Time::timeScale() != 0.0f) {
    engine::Time::SetTimeScale(0.0f);
    ShowPopup("pausePage_UI");
  } else {
    engine::Time::SetTimeScale(1.0f);
    ShowPopup("");
  }
}

void Dummy_GameManagerHandler::playAgain() {
  ShowPopup("");
  StartGame();
  engine::Time::SetTimeScale(1.0f);
}

void Dummy_GameManagerHandler::Home() { engine::SceneManager::LoadScene("MenuScene"); }

// Starts from zero without requesting an ad, unlike StartGame; it does not resume a stopped clock.
void Dummy_GameManagerHandler::StartTimer() {
  timeValue = 0.0f;
  isTimeStart = true;
}

void Dummy_GameManagerHandler::StopTimer() { isTimeStart = false; }

void Dummy_GameManagerHandler::ShowPopup(const std::string& name) {
  for (const engine::Ref<engine::GameObject>& popup : UI) {
    if (popup) popup->SetActive(popup->name == name);
  }
}

}  // namespace framework
