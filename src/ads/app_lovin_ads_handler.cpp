/*
 * Turns the hub's load and show requests into AppLovin SDK calls and feeds the SDK's event strings
 * back to the hub. A request answers at once when an ad is already held; otherwise it raises a
 * pending flag and starts a load. OnAppLovinEvent later clears that flag and either names this
 * network as the loaded one or asks the hub for the next.
 */
#include "ads/app_lovin_ads_handler.h"

#include "engine/core/log.h"
#include "framework/plugin_manager.h"
#include "platform/app_lovin_sdk.h"

namespace ads {
namespace {

using engine::Log;
using framework::PluginManager;
using platform::AppLovinSdk;

}  // namespace

void AppLovinAdsHandler::Awake() {
  NetworkAdapter::Awake();
  // Without this registration a pending flag would stay up until a later request finds an ad
  // ready.
  RegisterMessage(AppLovinSdk::kEventMethod, [this](const std::string& ev) { OnAppLovinEvent(ev); });
}

void AppLovinAdsHandler::Start() {
  AppLovinSdk& sdk = AppLovinSdk::Get();
  sdk.SetSdkKey(SDK_KEY);
  sdk.InitializeSdk();
  sdk.SetTestAdsEnabled("false");
  sdk.SetEventListener("PluginManager");
}

void AppLovinAdsHandler::RequestInterstitial() {
  PluginManager* hub = PluginManager::Instance.get();
  if (!hub) return;
  AppLovinSdk& sdk = AppLovinSdk::Get();
  if (sdk.HasPreloadedInterstitial()) {
    IsPreloadingInterstitial = false;
    Log::Error("Applovin interstial loaded");
    hub->LoadedAd = kAds;
    return;
  }
  Log::Error("App Lovin Loading...");
  // Raised before the load call, so an event that comes back during the call still counts as this
  // load's answer.
  IsPreloadingInterstitial = true;
  sdk.PreloadInterstitial();
}

bool AppLovinAdsHandler::isInterstitialReady() { return AppLovinSdk::Get().HasPreloadedInterstitial(); }

void AppLovinAdsHandler::ShowInterstitial() { AppLovinSdk::Get().ShowInterstitial(); }

void AppLovinAdsHandler::RequestRewardedAd() {
  PluginManager* hub = PluginManager::Instance.get();
  if (!hub) return;
  AppLovinSdk& sdk = AppLovinSdk::Get();
  if (sdk.IsRewardedInterstitialReady()) {
    IsPreloadingRewardedVideo = false;
    Log::Error("Applovin Rewarded Ad Loaded");
    hub->LoadedRewardedAd = kAds;
    return;
  }
  Log::Error("Applovin Rewarded Ad Loading");
  IsPreloadingRewardedVideo = true;
  sdk.LoadRewardedInterstitial();
}

void AppLovinAdsHandler::ShowRewardedVideoAd() { AppLovinSdk::Get().ShowRewardedInterstitial(); }

void AppLovinAdsHandler::OnAppLovinEvent(const std::string& ev) {
  Log::Error("AppLovin Event:::::::::::::" + ev);
  PluginManager* hub = PluginManager::Instance.get();
  const bool failed = ev == "LOADFAILED";
  // With both loads pending, the first LOADFAILED clears the interstitial flag and a second one
  // reaches the rewarded branch. With neither pending, a load event changes nothing.
  if (IsPreloadingInterstitial && (ev == "LOADEDINTER" || failed)) {
    IsPreloadingInterstitial = false;
    Log::Error(failed ? "Applovin Request Failed" : "Applovin Request Loaded");
    if (!hub) return;
    if (failed) {
      hub->RequestNextInterstitial();
    } else {
      hub->LoadedAd = kAds;
    }
  } else if (IsPreloadingRewardedVideo && (ev == "LOADEDREWARDED" || failed)) {
    IsPreloadingRewardedVideo = false;
    Log::Error(failed ? "AppLovin Rewarded Ad Failed" : "Applovin Rewarded Ad Loaded");
    if (!hub) return;
    if (failed) {
      hub->RequestNextRewardedVideoAd();
    } else {
      hub->LoadedRewardedAd = kAds;
    }
  } else if (ev == "REWARDAPPROVED") {
    // Needs no pending flag, since LOADEDREWARDED has already cleared it.
    if (hub) hub->OnRewardedVideoFinished();
  }
}

}  // namespace ads
