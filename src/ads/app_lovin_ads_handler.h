#pragma once
// The APPLOVIN network's adapter. It starts its SDK itself when the component starts. The SDK
// answers with event strings sent as the message "OnAppLovinEvent" to the "PluginManager" object,
// which always arrive on the main thread; a "LOADFAILED" does not say which load failed, so it is
// read as the interstitial's while both are pending. The SDK never reports a rewarded video closed
// early.

#include <string>

#include "ads/network_adapter.h"

namespace ads {

class AppLovinAdsHandler : public NetworkAdapter<AppLovinAdsHandler, framework::ADS::APPLOVIN> {
 public:
  // Set in the scene from the deployment; never logged (the zones are not passed: requests use the
  // network's default zone).
  std::string SDK_KEY;
  std::string InterstitialZoneID;
  std::string RewardedZoneID;
  bool IsPreloadingInterstitial = false;
  bool IsPreloadingRewardedVideo = false;

  void RequestInterstitial();
  bool isInterstitialReady();
  void ShowInterstitial();
  void RequestRewardedAd() override;
  void ShowRewardedVideoAd();
  // One event string of the SDK.
  void OnAppLovinEvent(const std::string& ev);

  void RequestInterstitialAd() override { RequestInterstitial(); }
  bool IsInterstitialReady() override { return isInterstitialReady(); }
  void ShowInterstitialAd() override { ShowInterstitial(); }
  void ShowRewardedAd() override { ShowRewardedVideoAd(); }

  void Awake() override;
  void Start() override;
};

}  // namespace ads
