#pragma once
// The Vungle network's adapter. No ad SDK is wired to it yet, so it answers as a network without
// fill: its requests go unanswered,
// which leaves the policy's slot LOADING, and nothing is ever ready to show.

#include <string>

#include "ads/network_adapter.h"

namespace ads {

class VungleAdHandler_Quorvex : public NetworkAdapter<VungleAdHandler_Quorvex, framework::ADS::VUNGLE> {
 public:
  // Set in the scene from the deployment; never logged.
  std::string appID;
  std::string RewardedVideoPlacementID;
  std::string SkippableAdPlacementID;
  bool isInitialized = false;

  void Initialize();

  void RequestInterstitialAd() override;
  bool IsInterstitialReady() override { return false; }
  void ShowInterstitialAd() override {}
  void RequestRewardedAd() override;
  void ShowRewardedAd() override {}
};

}  // namespace ads
