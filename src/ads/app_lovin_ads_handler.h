#pragma once
// The AppLovin network's adapter. No ad SDK is wired to it yet, so it answers as a network without
// fill: its requests go unanswered,
// which leaves the policy's slot LOADING, and nothing is ever ready to show.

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
  bool isInitialized = false;

  void Initialize();

  void RequestInterstitialAd() override;
  bool IsInterstitialReady() override { return false; }
  void ShowInterstitialAd() override {}
  void RequestRewardedAd() override;
  void ShowRewardedAd() override {}
};

}  // namespace ads
