#include "framework/dummy_menu_page_handler.h"

#include "accounts/login_handler.h"
#include "engine/core/scene_manager.h"
#include "framework/plugin_manager.h"

namespace framework {

void Dummy_MenuPageHandler::Start() {
  PluginManager* hub = PluginManager::Instance.get();
  if (!hub) return;
  hub->RequestRewardedVideoAd();
  hub->SetReachedPage(AnalyticsHandler_Quorvex::Page::Menu_Page);
  hub->GoogleSignInOnStart();
}

void Dummy_MenuPageHandler::Play() { engine::SceneManager::LoadScene("GameScene"); }

void Dummy_MenuPageHandler::OnRewardedVideoClick() {
  if (PluginManager* hub = PluginManager::Instance.get()) hub->ShowRewardedVideoAd(RewardType_Quorvex::DoubleReward);
}

void Dummy_MenuPageHandler::Share() {
  if (PluginManager* hub = PluginManager::Instance.get()) hub->NativeShare(NativeShare::COMMON);
}

void Dummy_MenuPageHandler::SharePopup() {
  if (PluginManager* hub = PluginManager::Instance.get()) hub->ShowSharePopUp(5);
}

void Dummy_MenuPageHandler::RatePopup() {
  if (PluginManager* hub = PluginManager::Instance.get()) hub->ShowRatePopUp(3);
}

// Signs the player out of the social networks, as the sample page always did.
void Dummy_MenuPageHandler::FacebookShare() {
  if (accounts::LoginHandler* login = accounts::LoginHandler::Instance.get()) login->SignOut();
}

// The sample page has no more-games list of its own.
void Dummy_MenuPageHandler::MoreGames() {}

}  // namespace framework
