/*
 * Passes the hub's requests to the IronSource SDK and turns its events into hub calls. The
 * subscriptions last from Start to OnDestroy and do not depend on Initialize, which brings up the
 * SDK itself. A rewarded video's outcome takes two handlers: the reward event raises
 * isRewardAvailable, and the close event reads it.
 */
#include "ads/iron_source_handler.h"

#include "engine/core/log.h"
#include "framework/plugin_manager.h"
#include "platform/iron_source_sdk.h"

namespace ads {
namespace {

using framework::PluginManager;
using platform::IronSourceSdk;

}  // namespace

void IronSourceHandler::Start() {
  // The SDK has more events (opened, started, ended, clicked, show results, availability); only
  // these four change anything here.
  IronSourceSdk& sdk = IronSourceSdk::Get();
  // The returned ids are kept because OnDestroy can unsubscribe only by id.
  subscriptions_.interstitialReady =
      sdk.InterstitialAdReadyEvent.Subscribe(OnMainThread(&IronSourceHandler::InterstitialAdReadyEvent));
  subscriptions_.interstitialLoadFailed =
      sdk.InterstitialAdLoadFailedEvent.Subscribe(OnMainThread(&IronSourceHandler::InterstitialAdLoadFailedEvent));
  subscriptions_.rewarded =
      sdk.RewardedVideoAdRewardedEvent.Subscribe(OnMainThread(&IronSourceHandler::RewardedVideoAdRewardedEvent));
  subscriptions_.rewardedClosed =
      sdk.RewardedVideoAdClosedEvent.Subscribe(OnMainThread(&IronSourceHandler::RewardedVideoAdClosedEvent));
  subscribed_ = true;
}

void IronSourceHandler::OnDestroy() {
  // Keeps ids still at their initial 0 from being unsubscribed when Start never ran, and makes a
  // second teardown harmless to the SDK's lists.
  if (subscribed_) {
    IronSourceSdk& sdk = IronSourceSdk::Get();
    // Left subscribed, the SDK would go on holding handlers made for this component.
    sdk.InterstitialAdReadyEvent.Unsubscribe(subscriptions_.interstitialReady);
    sdk.InterstitialAdLoadFailedEvent.Unsubscribe(subscriptions_.interstitialLoadFailed);
    sdk.RewardedVideoAdRewardedEvent.Unsubscribe(subscriptions_.rewarded);
    sdk.RewardedVideoAdClosedEvent.Unsubscribe(subscriptions_.rewardedClosed);
    subscribed_ = false;
  }
  NetworkAdapter::OnDestroy();
}

void IronSourceHandler::OnApplicationPause(bool paused) { IronSourceSdk::Get().OnApplicationPause(paused); }

void IronSourceHandler::Initialize() {
  engine::Log::Info("IronSourceHandler Initialize");
  IronSourceSdk& sdk = IronSourceSdk::Get();
  sdk.Init(App_ID, {IronSourceSdk::kRewardedVideoUnit, IronSourceSdk::kInterstitialUnit});
  sdk.ValidateIntegration();
  // Set as soon as the calls have been made; it does not wait for an answer from the SDK.
  isInitialized = true;
}

void IronSourceHandler::RequestInterstitial() {
  PluginManager* hub = PluginManager::Instance.get();
  // Offline, the request is dropped without a failure report, so the hub does not move on to
  // another network.
  if (!hub || !hub->isInternetAvailable) return;
  IronSourceSdk& sdk = IronSourceSdk::Get();
  if (sdk.IsInterstitialReady()) {
    engine::Log::Error("Ironsource interstial loaded");
    hub->LoadedAd = kAds;
    return;
  }
  // InterstitialAdReadyEvent or InterstitialAdLoadFailedEvent brings the answer later.
  sdk.LoadInterstitial();
}

bool IronSourceHandler::IsInterstitialLoaded() { return IronSourceSdk::Get().IsInterstitialReady(); }

void IronSourceHandler::ShowInterstitial() { IronSourceSdk::Get().ShowInterstitial(); }

void IronSourceHandler::RequestRewardedVideo() {
  PluginManager* hub = PluginManager::Instance.get();
  if (!hub) return;
  // No load step: the SDK fetches on its own, and what it has not got counts as a failure now.
  if (IronSourceSdk::Get().IsRewardedVideoAvailable()) {
    engine::Log::Error("Ironsource Rewarded Ad Loaded");
    hub->LoadedRewardedAd = kAds;
  } else {
    engine::Log::Error("Ironsource Rewarded Ad Failed");
    hub->RequestNextRewardedVideoAd();
  }
}

void IronSourceHandler::ShowRewardedVideo() { IronSourceSdk::Get().ShowRewardedVideo(); }

void IronSourceHandler::InterstitialAdReadyEvent() {
  engine::Log::Error("IronSource Request Loaded");
  if (PluginManager::Instance) PluginManager::Instance->LoadedAd = kAds;
}

// The error text is not used: whatever the cause, the hub is asked to try the next network.
void IronSourceHandler::InterstitialAdLoadFailedEvent(const std::string&) {
  engine::Log::Error("IronSource Request Failed");
  if (PluginManager::Instance) PluginManager::Instance->RequestNextInterstitial();
}

// Pays nothing yet. It relies on the reward event being handled before the close event, which
// reads the flag.
void IronSourceHandler::RewardedVideoAdRewardedEvent(const std::string&) { isRewardAvailable = true; }

void IronSourceHandler::RewardedVideoAdClosedEvent() {
  PluginManager* hub = PluginManager::Instance.get();
  if (!hub) return;
  if (isRewardAvailable) {
    // Lowered before the hub is called, so one reward event pays once and the next video starts
    // without a reward.
    isRewardAvailable = false;
    hub->OnRewardedVideoFinished();
  } else {
    // No reward event came before the close, so the video counts as left early.
    hub->OnRewardVideoMiddleClosed();
  }
}

}  // namespace ads
