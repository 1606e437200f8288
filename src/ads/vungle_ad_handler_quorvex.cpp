/*
 * Drives the VUNGLE SDK on behalf of the hub: starts it once, requests and plays ads, and turns
 * SDK events into updates of the hub. A request is answered at once when the SDK already holds an
 * ad; otherwise LoadAd subscribes, and the playable event, carried to the main thread, either
 * marks VUNGLE as the loaded network or asks the hub for the next ad. Subscriptions are made
 * before the SDK call they belong to, so an event fired during that call is not missed.
 */
#include "ads/vungle_ad_handler_quorvex.h"

#include "engine/core/log.h"
#include "framework/plugin_manager.h"
#include "platform/vungle_sdk.h"

namespace ads {
namespace {

using framework::ADS;
using framework::PluginManager;
using platform::VungleSdk;
using Self = VungleAdHandler_Quorvex;

// A handler of `placement`'s events only; the filter reads nothing but its own copy, so it runs
// on whichever thread the SDK fires.
template <class Handler>
std::function<void(const std::string&, bool)> Only(const std::string& placement, Handler handler) {
  // The filter sits outside the main-thread handler on purpose: that handler takes its whole
  // subscription set when it runs, so another placement's event getting that far would use up the
  // one answer this set waits for.
  return [placement, handler](const std::string& p, bool value) {
    if (p == placement) handler(p, value);
  };
}

}  // namespace

void VungleAdHandler_Quorvex::Initialize() {
  if (initializeCalled_) return;  // once per run
  initializeCalled_ = true;
  engine::Log::Info("VungleAdHandler_Quorvex Initialize");
  VungleSdk& sdk = VungleSdk::Get();
  if (initialized_.Open()) {
    // isInitialized turns true only when the SDK's event has reached the main thread, not when
    // Initialize returns.
    initialized_.Add(sdk.OnInitialized, OnMainThread<>([](Self& v) { v.isInitialized = true; }, &initialized_));
  }
  sdk.Init(appID, {{RewardedVideoPlacementID, platform::AdKind::Rewarded},
                   {SkippableAdPlacementID, platform::AdKind::Interstitial}});
}

void VungleAdHandler_Quorvex::RequestInterstitial() {
  PluginManager* hub = PluginManager::Instance.get();
  // Without a hub or a connection the request is dropped silently: nothing is loaded and no next
  // network is asked for.
  if (!hub || !hub->isInternetAvailable) return;
  if (!VungleSdk::Get().IsAdvertAvailable(SkippableAdPlacementID)) {
    LoadAd(SkippableAdPlacementID);
    return;
  }
  // The ad is already held, so no playable event is awaited; the hub and the flag behind
  // IsInterstitialReady are set here, as OnInterstitialPlayable would do.
  hub->LoadedAd = ADS::VUNGLE;
  InterstialIsLoaded = true;
  engine::Log::Error("Vungle Ad Loaded");
}

void VungleAdHandler_Quorvex::RequestRewardedVideo() {
  if (!VungleSdk::Get().IsAdvertAvailable(RewardedVideoPlacementID)) {
    LoadAd(RewardedVideoPlacementID);
    return;
  }
  engine::Log::Error("Vungle Rewarded Ad Loaded");
  if (PluginManager::Instance) PluginManager::Instance->LoadedRewardedAd = ADS::VUNGLE;
}

void VungleAdHandler_Quorvex::LoadAd(const std::string& placementID) {
  VungleSdk& sdk = VungleSdk::Get();
  // Open comes before OnMainThread because the handler copies the set's serial; made earlier, it
  // would carry the old number and its answer would be dropped as late. While a load is still out
  // Open returns false, and the subscription already waiting serves this request too.
  if (placementID == SkippableAdPlacementID && interstitialPlayable_.Open()) {
    interstitialPlayable_.Add(
        sdk.OnAdPlayable,
        Only(placementID, OnMainThread<const std::string&, bool>(
                              [](Self& v, const std::string&, bool playable) { v.OnInterstitialPlayable(playable); },
                              &interstitialPlayable_)));
  } else if (placementID == RewardedVideoPlacementID && rewardedPlayable_.Open()) {
    rewardedPlayable_.Add(
        sdk.OnAdPlayable,
        Only(placementID, OnMainThread<const std::string&, bool>(
                              [](Self& v, const std::string&, bool playable) { v.OnRewardedPlayable(playable); },
                              &rewardedPlayable_)));
  }
  sdk.LoadAd(placementID);
}

void VungleAdHandler_Quorvex::OnInterstitialPlayable(bool playable) {
  PluginManager* hub = PluginManager::Instance.get();
  if (playable) {
    engine::Log::Error("Vungle Request Loaded");
    if (hub) hub->LoadedAd = ADS::VUNGLE;
  } else {
    engine::Log::Error("Vungle Request Failed");
    // An ad that cannot be played passes the turn on through the hub, so a failed load does not
    // end the search here.
    if (hub) hub->RequestNextInterstitial();
  }
  InterstialIsLoaded = playable;
}

void VungleAdHandler_Quorvex::OnRewardedPlayable(bool playable) {
  PluginManager* hub = PluginManager::Instance.get();
  if (playable) {
    engine::Log::Error("Vungle Rewarded Ad Loaded");
    if (hub) hub->LoadedRewardedAd = ADS::VUNGLE;
  } else {
    engine::Log::Error("Vungle Rewarded Ad Failed");
    if (hub) hub->RequestNextRewardedVideoAd();
  }
}

void VungleAdHandler_Quorvex::ShowAd(const std::string& placementID) {
  VungleSdk& sdk = VungleSdk::Get();
  // Only the rewarded placement's finish has an effect, so only its shows listen for it.
  if (placementID == RewardedVideoPlacementID && rewardedFinish_.Open()) {
    // Open refuses a second set while an earlier finish is still awaited, so one finish event
    // cannot report to the hub twice.
    rewardedFinish_.Add(sdk.OnAdFinished, Only(placementID, OnMainThread<const std::string&, bool>(
                                                                [](Self& v, const std::string&, bool completedView) {
                                                                  v.OnRewardedFinished(completedView);
                                                                },
                                                                &rewardedFinish_)));
  }
  sdk.PlayAd(placementID);
}

void VungleAdHandler_Quorvex::OnRewardedFinished(bool completedView) {
  PluginManager* hub = PluginManager::Instance.get();
  if (!hub) return;
  // Only a view watched to its end counts as finished; a video closed early goes to the hub by the
  // other call.
  if (completedView) {
    hub->OnRewardedVideoFinished();
  } else {
    hub->OnRewardVideoMiddleClosed();
  }
}

void VungleAdHandler_Quorvex::OnApplicationPause(bool paused) {
  // An SDK that was never started has nothing to hold back.
  if (!initializeCalled_) return;
  if (paused) {
    VungleSdk::Get().OnPause();
  } else {
    VungleSdk::Get().OnResume();
  }
}

}  // namespace ads
