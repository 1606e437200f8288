#include "menus/menu_manager.h"

#include "framework/plugin_manager.h"

namespace menus {

void MenuManager::Start() {
  // Ads take a while to load, so the title menu asks before the player reaches a ride.
  if (auto* hub = framework::PluginManager::Instance.get()) {
    hub->RequestInterstitial();
    hub->RequestRewardedVideoAd();
    hub->GoogleSignInOnStart();
  }
}

void MenuManager::Play() {
  engine::SetShown(LoadingScreen, true);
  if (LoadingScript) LoadingScript->Startloading();
}

void MenuManager::OpenSettings() {
  engine::SetShown(Settings, true);
  engine::SetShown(MainMenu, false);
}

void MenuManager::CloseSettings() {
  engine::SetShown(MainMenu, true);
  engine::SetShown(Settings, false);
}

void MenuManager::OpenMenu2() {
  engine::SetShown(Menu2, true);
  engine::SetShown(MainMenu, false);
}

void MenuManager::CloseMenu2() {
  engine::SetShown(MainMenu, true);
  engine::SetShown(Menu2, false);
}

}  // namespace menus
