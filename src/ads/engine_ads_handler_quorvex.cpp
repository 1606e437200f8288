/*
 * Answers the hub's requests from the placement's readiness at that moment and shows videos
 * through the placement's content object. Only a rewarded show reports back, through a finish
 * handler that sorts the result into earned or closed early.
 */
#include "ads/engine_ads_handler_quorvex.h"

#include "engine/core/log.h"
#include "framework/plugin_manager.h"
#include "platform/engine_ads_sdk.h"

namespace ads {

using framework::ADS;
using framework::PluginManager;
using platform::EngineAdsSdk;

void EngineAdsHandler_Quorvex::Initialize() {
  engine::Log::Info("EngineAdsHandler_Quorvex Initialize");
  EngineAdsSdk& sdk = EngineAdsSdk::Get();
  if (EngineAdsSdk::isSupported() && !sdk.isInitialized()) sdk.Initialize(AdID, testMode);
  // Set even when the platform is unsupported or the SDK was already running, so it records that
  // this method ran, not that the SDK is up.
  isIntialized = true;
}

bool EngineAdsHandler_Quorvex::IsAdReady(const std::string& placementID) const {
  return EngineAdsSdk::Get().IsReady(placementID);
}

void EngineAdsHandler_Quorvex::RequestInterstitial() {
  PluginManager* hub = PluginManager::Instance.get();
  if (!hub) return;
  if (IsAdReady(SKIPPABLE_VIDEO)) {
    engine::Log::Error("EngineAds Request Loaded");
    hub->LoadedAd = ADS::ENGINEADS;
    return;
  }
  engine::Log::Error("EngineAds Request Failed");
  // The hub is called from inside the request, so its next choice runs before this method returns.
  hub->RequestNextInterstitial();
}

void EngineAdsHandler_Quorvex::RequestRewardedVideo() {
  PluginManager* hub = PluginManager::Instance.get();
  if (!hub) return;
  if (IsAdReady(REWARDED_VIDEO)) {
    engine::Log::Error("EngineAds Rewarded Video Request Loaded");
    hub->LoadedRewardedAd = ADS::ENGINEADS;
    return;
  }
  engine::Log::Error("EngineAds Rewarded Video Request Failed");
  hub->RequestNextRewardedVideoAd();
}

void EngineAdsHandler_Quorvex::ShowVideoAd() {
  const auto content = EngineAdsSdk::Get().GetPlacementContent(SKIPPABLE_VIDEO);
  // The finish handler is empty because an interstitial's result changes nothing for the hub.
  if (content && content->showable()) content->Show([](EngineAdsSdk::ShowResult) {});
}

void EngineAdsHandler_Quorvex::ShowRewardedVideo() {
  const auto content = EngineAdsSdk::Get().GetPlacementContent(REWARDED_VIDEO);
  if (!content || !content->showable()) return;
  content->Show(OnMainThread<EngineAdsSdk::ShowResult>([](EngineAdsHandler_Quorvex&, EngineAdsSdk::ShowResult result) {
    // Looked up when the result arrives, not when the video starts, since the hub may be gone by
    // then.
    PluginManager* hub = PluginManager::Instance.get();
    if (!hub) return;
    if (result == EngineAdsSdk::ShowResult::Finished) hub->OnRewardedVideoFinished();
    if (result == EngineAdsSdk::ShowResult::Skipped) hub->OnRewardVideoMiddleClosed();
  }));
}

}  // namespace ads
