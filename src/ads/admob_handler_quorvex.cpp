#include "ads/admob_handler_quorvex.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/scene_manager.h"
#include "framework/main_thread.h"
#include "framework/plugin_manager.h"
#include "framework/server_data_handler.h"

namespace ads {

using framework::PluginManager;

void AdmobHandler_Quorvex::Initialize() {
  if (initializeCalled_) return;  // once per run
  initializeCalled_ = true;
  const auto* data = framework::ServerDataHandler::Instance.get();
  const bool menuFirst = data && data->BaseData && data->BaseData->MenuAds && !data->BaseData->MenuAds->empty() &&
                         data->BaseData->MenuAds->front() == framework::ADS::ADMOB;
  if (menuFirst) RequestInterstitial(RequestPage::Menu_Page);
}

void AdmobHandler_Quorvex::RequestInterstitial(RequestPage requestPage) {
  PluginManager* hub = PluginManager::Instance.get();
  if (!hub || !hub->isInternetAvailable) return;
  if (requestPage == RequestPage::Game_Page) {
    const auto* data = framework::ServerDataHandler::Instance.get();
    const float delay = data && data->BaseData ? data->BaseData->AdsDelay.AdToAdDelay : 0.0f;
    if (hub->lastShown <= delay) {
      engine::Log::Error("Admob Request Still In Delay Time");
      char note[64];
      std::snprintf(note, sizeof note, "inside ad-to-ad delay, %.1f s left", delay - hub->lastShown);
      hub->adJournal.Answered(framework::AdKind::Interstitial, false, engine::Time::realtimeSinceStartup(), note);
      hub->RequestNextInterstitial();
    }
    return;
  }
  if (requestPage != RequestPage::Menu_Page) return;
  // The network answers later, from its own side, as a real one does.
  engine::Ref<AdmobHandler_Quorvex> self(this);
  framework::MainThread::Call([self] {
    if (self) self->OnInterstitialFailed();
  });
}

void AdmobHandler_Quorvex::OnInterstitialFailed() {
  engine::Log::Error("Admob Request Failed");
  if (engine::SceneManager::GetActiveScene().buildIndex == 0) {
    // The launch ad's request never falls back: it only tells the start-up it may go on.
    isIntialized = true;
    if (PluginManager::Instance) PluginManager::Instance->OnAdmobInitialized();
    return;
  }
  if (PluginManager::Instance) PluginManager::Instance->RequestNextInterstitial();
}


}  // namespace ads
