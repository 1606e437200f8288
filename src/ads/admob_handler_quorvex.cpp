/*
 * Serves AdMob interstitials, rewarded videos and banners to the ad mediation in PluginManager. A
 * request hooks the SDK's load events and starts a load unless an ad is ready; the answer either
 * marks ADMOB in the hub's slot or asks the hub for the next network. In the start scene an
 * interstitial's answer lets the start-up go on instead, and a failure there does not fall back.
 * Banners stay outside the mediation: they are created on first show and reused, under flags from
 * the server data.
 */
#include "ads/admob_handler_quorvex.h"

#include <cstdio>

#include "accounts/game_data_handler.h"
#include "ads/menu_ad_handler_quorvex.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "framework/plugin_manager.h"
#include "framework/server_data_handler.h"

namespace ads {
namespace {

using framework::ADS;
using framework::PluginManager;
using Self = AdmobHandler_Quorvex;

// Null when there is no ServerDataHandler or it holds no BaseData, so test it before use. It
// points at the handler's own data: use it within the call and don't store it.
const framework::BaseData* Base() {
  const auto* data = framework::ServerDataHandler::Instance.get();
  return data && data->BaseData ? &*data->BaseData : nullptr;
}

bool Connected() { return PluginManager::Instance && PluginManager::Instance->isInternetAvailable; }

// The start scene, where the launch ad's answer only lets the start-up go on.
bool InStartScene() { return engine::SceneManager::GetActiveScene().buildIndex == 0; }

}  // namespace

void AdmobHandler_Quorvex::Start() { rewardBasedVideo = &platform::AdmobSdk::Get().rewardBasedVideo(); }

platform::AdmobSdk::RewardedVideoAd& AdmobHandler_Quorvex::RewardedVideo() {
  // Covers a call that comes before Start has fetched the object, which is why the rewarded
  // methods go through here and not through the pointer.
  if (!rewardBasedVideo) rewardBasedVideo = &platform::AdmobSdk::Get().rewardBasedVideo();
  return *rewardBasedVideo;
}

void AdmobHandler_Quorvex::Initialize() {
  if (initializeCalled_) return;  // once per run
  initializeCalled_ = true;
  if (!interstitial) interstitial = platform::AdmobSdk::Get().CreateInterstitial(InterstitialAdID);
  const framework::BaseData* base = Base();
  // The launch ad is requested just when ADMOB is first in MenuAds. Server data has to be in by
  // the first Initialize: without it no launch ad is requested here, and initializeCalled_ stops a
  // second try.
  if (base && base->MenuAds && !base->MenuAds->empty() && base->MenuAds->front() == ADS::ADMOB) {
    RequestInterstitial(RequestPage::Menu_Page);
  }
}

void AdmobHandler_Quorvex::RequestInterstitial(RequestPage requestPage) {
  PluginManager* hub = PluginManager::Instance.get();
  if (!hub || !hub->isInternetAvailable) return;
  switch (requestPage) {
    case RequestPage::Menu_Page:
      // The menu page has no ad-to-ad delay: a load starts unless an ad is already loaded.
      if (!IsInterstitialLoaded()) LoadInterstitial();
      return;
    case RequestPage::Game_Page: {
      const framework::BaseData* base = Base();
      const float delay = base ? base->AdsDelay.AdToAdDelay : 0.0f;
      // The test is strict: with a delay of 30, a lastShown of 30.0 is still too early and 30.1
      // passes. Without server data the delay is 0, so any positive lastShown passes.
      if (hub->lastShown > delay) {
        if (!IsInterstitialLoaded()) {
          LoadInterstitial();
          return;
        }
        engine::Log::Error("Admob Request Loaded");
        hub->LoadedAd = ADS::ADMOB;
        return;
      }
      engine::Log::Error("Admob Request Still In Delay Time");
      char note[64];
      // With a delay of 30 and lastShown at 12.5 the note says 17.5 s left.
      std::snprintf(note, sizeof note, "inside ad-to-ad delay, %.1f s left", delay - hub->lastShown);
      hub->adJournal.Answered(framework::AdKind::Interstitial, false, engine::Time::realtimeSinceStartup(), note);
      // Being too early counts as a refusal, so the hub moves on to the next network just as it
      // does after a failed load.
      hub->RequestNextInterstitial();
      return;
    }
  }
}

void AdmobHandler_Quorvex::LoadInterstitial() {
  // Asked before Initialize ran (the launch ad was not this network's): the object is made now,
  // so the network still serves the ride.
  if (!interstitial) interstitial = platform::AdmobSdk::Get().CreateInterstitial(InterstitialAdID);
  // The loaded and failed handlers share one interstitialLoad_. When Open() returns false they are
  // not added again and the call goes straight to LoadAd.
  if (interstitialLoad_.Open()) {
    interstitialLoad_.Add(interstitial->OnAdLoaded,
                          OnMainThread<>([](Self& a) { a.OnInterstitialLoaded(); }, &interstitialLoad_));
    interstitialLoad_.Add(interstitial->OnAdFailedToLoad,
                          OnMainThread<const std::string&>(
                              [](Self& a, const std::string&) { a.OnInterstitialFailed(); }, &interstitialLoad_));
  }
  interstitial->LoadAd();
}

void AdmobHandler_Quorvex::OnInterstitialLoaded() {
  PluginManager* hub = PluginManager::Instance.get();
  // The start-up gets its answer first; unlike the failure path this one does not return, so the
  // launch ad is also marked as loaded below.
  if (InStartScene()) {
    isIntialized = true;
    if (hub) hub->OnAdmobInitialized();
  }
  if (!hub) return;
  // Restarts the ad-to-ad delay that RequestInterstitial tests, counted from this load.
  hub->lastShown = 0.0f;
  engine::Log::Error("Admob Request Loaded");
  hub->LoadedAd = ADS::ADMOB;
}

void AdmobHandler_Quorvex::OnInterstitialFailed() {
  engine::Log::Error("Admob Request Failed");
  PluginManager* hub = PluginManager::Instance.get();
  if (InStartScene()) {
    // The launch ad's request never falls back.
    isIntialized = true;
    if (hub) hub->OnAdmobInitialized();
    return;
  }
  if (hub) hub->RequestNextInterstitial();
}

void AdmobHandler_Quorvex::ShowInterstialAd() {
  // Null until Initialize or LoadInterstitial has made the object; a show before that does nothing
  // and tells the hub nothing.
  if (!interstitial) return;
  if (interstitialShow_.Open()) {
    interstitialShow_.Add(interstitial->OnAdClosed,
                          OnMainThread<>([](Self& a) { a.OnInterstitialClosed(); }, &interstitialShow_));
  }
  interstitial->Show();
}

void AdmobHandler_Quorvex::OnInterstitialClosed() {
  // The launch ad closed on its screen: the game takes over.
  if (engine::SceneManager::GetActiveScene().buildIndex != 1) return;
  framework::MainThread::Call([] {
    if (MenuAdHandler_Quorvex::Instance) {
      MenuAdHandler_Quorvex::Instance->HandOver();
    } else if (accounts::GameDataHandler::Instance) {
      accounts::GameDataHandler::Instance->NoInternetLoadGameData();
    }
  });
}

void AdmobHandler_Quorvex::RequestRewardedVideo() {
  platform::AdmobSdk::RewardedVideoAd& video = RewardedVideo();
  // A video that is already loaded fills the hub's slot at once, as OnRewardedLoaded would, and no
  // new load starts.
  if (video.IsLoaded()) {
    engine::Log::Error("Admob Rewarded Video Request Loaded");
    if (PluginManager::Instance) PluginManager::Instance->LoadedRewardedAd = ADS::ADMOB;
    return;
  }
  if (rewardedLoad_.Open()) {
    rewardedLoad_.Add(video.OnAdLoaded, OnMainThread<>([](Self& a) { a.OnRewardedLoaded(); }, &rewardedLoad_));
    rewardedLoad_.Add(
        video.OnAdFailedToLoad,
        OnMainThread<const std::string&>([](Self& a, const std::string&) { a.OnRewardedFailed(); }, &rewardedLoad_));
  }
  video.LoadAd(rewardedVideoAdID);
}

void AdmobHandler_Quorvex::OnRewardedLoaded() {
  engine::Log::Error("Admob Rewarded Video Request Loaded");
  if (PluginManager::Instance) PluginManager::Instance->LoadedRewardedAd = ADS::ADMOB;
}

void AdmobHandler_Quorvex::OnRewardedFailed() {
  engine::Log::Error("Admob Rewarded Video Request Failed");
  if (PluginManager::Instance) PluginManager::Instance->RequestNextRewardedVideoAd();
}

void AdmobHandler_Quorvex::ShowRewardedVideo() {
  platform::AdmobSdk::RewardedVideoAd& video = RewardedVideo();
  // A reward event takes the turn from the close that follows it, so a watched video reports
  // only its reward.
  if (rewardedShow_.Open()) {
    rewardedShow_.Add(video.OnAdRewarded, OnMainThread<>([](Self& a) { a.OnRewarded(); }, &rewardedShow_));
    rewardedShow_.Add(video.OnAdClosed, OnMainThread<>([](Self& a) { a.OnRewardedClosed(); }, &rewardedShow_));
  }
  video.Show();
}

void AdmobHandler_Quorvex::OnRewarded() {
  if (PluginManager::Instance) PluginManager::Instance->OnRewardedVideoFinished();
}

void AdmobHandler_Quorvex::OnRewardedClosed() {
  PluginManager* hub = PluginManager::Instance.get();
  if (!hub) return;
  // The slot is emptied before the new request, because a request that finds a video ready can
  // fill it at once; emptying it afterwards would wipe that answer.
  hub->LoadedRewardedAd = ADS::NONE;
  hub->RequestRewardedVideoAd();
  hub->OnRewardVideoMiddleClosed();
}

// ---------------------------------------------------------------------------------------------
// Banners.

bool AdmobHandler_Quorvex::IsBannerAdAvailable() const {
  // The show method asks this on each call, even when the view exists, so a hidden banner stays
  // hidden while offline or while the server's flag is off.
  const framework::BaseData* base = Base();
  return Connected() && base && base->isBannerAdAvailable;
}

bool AdmobHandler_Quorvex::IsMiniBannerAdAvailable() const {
  const framework::BaseData* base = Base();
  return Connected() && base && base->isMiniBannerAdAvailable;
}

void AdmobHandler_Quorvex::ShowBannerView() {
  if (!IsBannerAdAvailable()) return;
  // Hiding keeps the view, so a later show reuses it without a new load.
  if (bannerView) {
    bannerView->Show();
    return;
  }
  // Far right, near the top; the SDK keeps it on the screen.
  bannerView = std::make_shared<platform::AdmobBannerView>(BannerAdId, platform::AdmobBannerView::Size::MediumRectangle,
                                                           20000.0f, 55.0f);
  bannerView->LoadAd();
}

void AdmobHandler_Quorvex::ShowMiniBannerView() {
  if (!IsMiniBannerAdAvailable()) return;
  if (MiniBannerView) {
    MiniBannerView->Show();
    return;
  }
  // Uses the same ad id as the large banner but its own view, so the two can be shown and hidden
  // independently.
  MiniBannerView = std::make_shared<platform::AdmobBannerView>(BannerAdId, platform::AdmobBannerView::Size::Banner);
  MiniBannerView->LoadAd();
}

void AdmobHandler_Quorvex::HideBannerView() {
  // Hiding before the first show is harmless: there is no view yet and nothing happens.
  if (bannerView) bannerView->Hide();
}

void AdmobHandler_Quorvex::HideMiniBannerView() {
  if (MiniBannerView) MiniBannerView->Hide();
}

}  // namespace ads
