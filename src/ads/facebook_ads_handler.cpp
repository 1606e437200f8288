/*
 * Takes one interstitial object and one rewarded-video object through load, show and close, and
 * tells the hub how each step ended. Initialize creates both and hooks up their events; a request
 * that finds no object counts as failed. Interstitial readiness is the isLoaded flag, raised by
 * the load event and dropped at the show, while a rewarded request asks the ad object itself.
 */
#include "ads/facebook_ads_handler.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "framework/plugin_manager.h"

namespace ads {
namespace {

using engine::Log;
using framework::PluginManager;
using platform::FacebookAdsSdk;

}  // namespace

void FacebookAdsHandler::Initialize() {
  Log::Info("FacebookAdsHandler Initialize");
  FacebookAdsSdk& sdk = FacebookAdsSdk::Get();
  interstitialAd = sdk.CreateInterstitial(interstitial_placement_id);
  interstitialAd->Register(gameObject());
  // The handlers are attached before any LoadAd call, so no load answer can arrive unheard.
  interstitialAd->DidLoad.Subscribe(OnMainThread(&FacebookAdsHandler::InterstitialLoaded));
  interstitialAd->DidFailWithError.Subscribe(OnMainThread(&FacebookAdsHandler::InterstitialFailed));
  interstitialAd->WillLogImpression.Subscribe(OnMainThread(&FacebookAdsHandler::InterstitialImpression));
  interstitialAd->DidClick.Subscribe(OnMainThread(&FacebookAdsHandler::InterstitialClicked));
  interstitialAd->DidClose.Subscribe(OnMainThread(&FacebookAdsHandler::InterstitialClosed));
  interstitialAd->ActivityDestroyed.Subscribe(OnMainThread(&FacebookAdsHandler::InterstitialActivityDestroyed));

  rewardedVideoAd = sdk.CreateRewardedVideo(rewarded_placement_id);
  rewardedVideoAd->Register(gameObject());
  rewardedVideoAd->DidLoad.Subscribe(OnMainThread(&FacebookAdsHandler::RewardedLoaded));
  rewardedVideoAd->DidFailWithError.Subscribe(OnMainThread(&FacebookAdsHandler::RewardedFailed));
  rewardedVideoAd->WillLogImpression.Subscribe(OnMainThread(&FacebookAdsHandler::RewardedImpression));
  rewardedVideoAd->DidClick.Subscribe(OnMainThread(&FacebookAdsHandler::RewardedClicked));
  rewardedVideoAd->DidClose.Subscribe(OnMainThread(&FacebookAdsHandler::RewardedClosed));
  // This pair carries the server's verdict on the reward, while DidFailWithError above is about
  // loading. The reward hangs on these two and not on DidClose.
  rewardedVideoAd->DidSucceed.Subscribe(OnMainThread(&FacebookAdsHandler::RewardedValidated));
  rewardedVideoAd->DidFail.Subscribe(OnMainThread(&FacebookAdsHandler::RewardedNotValidated));
}

void FacebookAdsHandler::OnDestroy() {
  // Null when Initialize never ran.
  if (interstitialAd) interstitialAd->Dispose();
  // Every run ends here, so this is no error.
  Log::Info("InterstitialAdTest was destroyed!");
  NetworkAdapter::OnDestroy();
}

// ---------------------------------------------------------------------------------------------
// Interstitials.

void FacebookAdsHandler::RequestInterstitial() {
  PluginManager* hub = PluginManager::Instance.get();
  // An offline request ends here without a failure report, so the hub is not sent on to the next
  // network. The rewarded request has no such check.
  if (!hub || !hub->isInternetAvailable) return;
  // An ad loaded earlier and not yet shown answers the request without another load.
  if (isLoaded) {
    Log::Error("Facebook Ad Request Loaded");
    hub->LoadedAd = kAds;
    return;
  }
  if (!interstitialAd) {
    // Asked before Initialize made the ad object: a failure, so the policy moves on.
    InterstitialFailed("the interstitial was not created yet");
    return;
  }
  // The answer comes later, through InterstitialLoaded or InterstitialFailed.
  interstitialAd->LoadAd();
}

void FacebookAdsHandler::ShowInterstitial() {
  if (!isLoaded || !interstitialAd) return;
  interstitialAd->Show();
  // One load gives one show: with the flag down, a second call stops at the check above until
  // another load event arrives.
  isLoaded = false;
}

void FacebookAdsHandler::InterstitialLoaded() {
  Log::Error("Interstitial ad loaded.");
  // Reset for each new ad; left true from the previous close, it would silence
  // InterstitialActivityDestroyed for this one.
  didClose = false;
  isLoaded = true;
  if (PluginManager::Instance) PluginManager::Instance->LoadedAd = kAds;
  Log::Error("Facebook Ad Request Loaded");
}

void FacebookAdsHandler::InterstitialFailed(const std::string& error) {
  Log::Error("Facebook Interstitial ad failed to load with error: " + error);
  // isLoaded needs no reset here, because a request starts a load only while it is false.
  if (PluginManager::Instance) PluginManager::Instance->RequestNextInterstitial();
}

void FacebookAdsHandler::InterstitialImpression() { Log::Error("Interstitial ad logged impression."); }

void FacebookAdsHandler::InterstitialClicked() { Log::Error("Interstitial ad clicked."); }

void FacebookAdsHandler::InterstitialClosed() {
  Log::Error("Interstitial ad did close.");
  // Tells InterstitialActivityDestroyed that the ad ended normally, so that it logs nothing.
  didClose = true;
  if (interstitialAd) interstitialAd->Dispose();
}

void FacebookAdsHandler::InterstitialActivityDestroyed() {
  if (didClose) return;
  Log::Error("Interstitial activity destroyed without being closed first.");
  Log::Error("Game should resume.");
}

// ---------------------------------------------------------------------------------------------
// Rewarded videos.

void FacebookAdsHandler::RequestRewardedVideo() {
  PluginManager* hub = PluginManager::Instance.get();
  if (!hub) return;
  if (!rewardedVideoAd) {
    RewardedFailed("the rewarded video was not created yet");
    return;
  }
  // This adapter keeps no flag for a loaded video, so the object is asked at each request.
  if (rewardedVideoAd->IsValid()) {
    Log::Error("Facebook RewardedVideo ad loaded.");
    hub->LoadedRewardedAd = kAds;
    return;
  }
  rewardedVideoAd->LoadAd();
}

void FacebookAdsHandler::ShowRewardedVideo() {
  if (rewardedVideoAd) rewardedVideoAd->Show();
}

void FacebookAdsHandler::RewardedLoaded() {
  Log::Error("Facebook RewardedVideo ad loaded.");
  if (PluginManager::Instance) PluginManager::Instance->LoadedRewardedAd = kAds;
}

// Serves both the SDK's load error and a request made before the ad object existed; either way the
// hub moves on to the next network.
void FacebookAdsHandler::RewardedFailed(const std::string& error) {
  Log::Error("Facebook RewardedVideo ad failed to load with error: " + error);
  if (PluginManager::Instance) PluginManager::Instance->RequestNextRewardedVideoAd();
}

void FacebookAdsHandler::RewardedImpression() { Log::Error("RewardedVideo ad logged impression."); }

void FacebookAdsHandler::RewardedClicked() { Log::Error("RewardedVideo ad clicked."); }

void FacebookAdsHandler::RewardedClosed() {
  Log::Error("Rewarded video ad did close.");
  // Closing only releases the ad. Whether the reward is paid is settled separately by
  // RewardedValidated or RewardedNotValidated.
  if (rewardedVideoAd) rewardedVideoAd->Dispose();
}

void FacebookAdsHandler::RewardedValidated() {
  Log::Error("Rewarded video ad validated by server");
  if (PluginManager::Instance) PluginManager::Instance->OnRewardedVideoFinished();
}

void FacebookAdsHandler::RewardedNotValidated() {
  Log::Error("Rewarded video ad not validated, or no response from server");
  // A refused reward and a server that did not answer look the same to the hub: both count as a
  // video closed early.
  if (PluginManager::Instance) PluginManager::Instance->OnRewardVideoMiddleClosed();
}

}  // namespace ads
