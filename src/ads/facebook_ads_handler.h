#pragma once
// The FacebookAds network's adapter. No ad SDK is wired to it yet, so it answers as a network without
// fill: its requests go unanswered,
// which leaves the policy's slot LOADING, and nothing is ever ready to show.

#include <string>

#include "ads/network_adapter.h"

namespace ads {

class FacebookAdsHandler : public NetworkAdapter<FacebookAdsHandler, framework::ADS::FACEBOOK> {
 public:
  // Set in the scene from the deployment; never logged.
  std::string interstitial_placement_id;
  std::string rewarded_placement_id;
  bool isInitialized = false;

  void Initialize();

  void RequestInterstitialAd() override;
  bool IsInterstitialReady() override { return false; }
  void ShowInterstitialAd() override {}
  void RequestRewardedAd() override;
  void ShowRewardedAd() override {}
};

}  // namespace ads
