#pragma once
// The IronSource network's adapter. No ad SDK is wired to it yet, so it answers as a network without
// fill: requests that this network decides at once fail at once; the others go unanswered,
// which leaves the policy's slot LOADING, and nothing is ever ready to show.

#include <string>

#include "ads/network_adapter.h"

namespace ads {

class IronSourceHandler : public NetworkAdapter<IronSourceHandler, framework::ADS::IRONSOURCE> {
 public:
  // Set in the scene from the deployment; never logged.
  std::string App_ID;
  bool isInitialized = false;

  void Initialize();

  void RequestInterstitialAd() override;
  bool IsInterstitialReady() override { return false; }
  void ShowInterstitialAd() override {}
  void RequestRewardedAd() override;
  void ShowRewardedAd() override {}
};

}  // namespace ads
