#include "menus/menu_manager.h"

#include "framework/plugin_manager.h"

namespace menus {

namespace {

void Show(const engine::Ref<engine::GameObject>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}

}  // namespace

void MenuManager::Start() {
  // Ads take a while to load, so the title menu asks before the player reaches a ride.
  if (auto* hub = framework::PluginManager::Instance.get()) {
    hub->RequestInterstitial();
    hub->RequestRewardedVideoAd();
  }
}

void MenuManager::Play() {
  Show(LoadingScreen, true);
  if (LoadingScript) LoadingScript->Startloading();
}

void MenuManager::OpenSettings() {
  Show(Settings, true);
  Show(MainMenu, false);
}

void MenuManager::CloseSettings() {
  Show(MainMenu, true);
  Show(Settings, false);
}

void MenuManager::OpenMenu2() {
  Show(Menu2, true);
  Show(MainMenu, false);
}

void MenuManager::CloseMenu2() {
  Show(MainMenu, true);
  Show(Menu2, false);
}

}  // namespace menus
