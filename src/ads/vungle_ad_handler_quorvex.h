#pragma once
// The VUNGLE network's adapter. Its SDK works with placements: one for interstitials, one for
// rewarded videos, each answering a load with a playable event and a play with a finish event.
// Each subscription listens for its own placement only, so the two kinds of request, when both
// are out, each get their own answer; an event for any other placement changes nothing. The
// application's pause and resume are forwarded to the SDK.
//
// The SDK may answer on a worker thread; every answer is handed to the main thread before it
// touches the policy.

#include <string>

#include "ads/network_adapter.h"

namespace ads {

class VungleAdHandler_Quorvex : public NetworkAdapter<VungleAdHandler_Quorvex, framework::ADS::VUNGLE> {
 public:
  // Set in the scene from the deployment; never logged.
  std::string appID;
  std::string RewardedVideoPlacementID;
  std::string SkippableAdPlacementID;  // the interstitial placement
  bool isInitialized = false;
  bool InterstialIsLoaded = false;

  void Initialize();
  void RequestInterstitial();
  void RequestRewardedVideo();
  void LoadAd(const std::string& placementID);
  void ShowAd(const std::string& placementID);
  void ShowRewardedVideo() { ShowAd(RewardedVideoPlacementID); }

  void RequestInterstitialAd() override { RequestInterstitial(); }
  bool IsInterstitialReady() override { return InterstialIsLoaded; }
  void ShowInterstitialAd() override {
    InterstialIsLoaded = false;
    ShowAd(SkippableAdPlacementID);
  }
  void RequestRewardedAd() override { RequestRewardedVideo(); }
  void ShowRewardedAd() override { ShowRewardedVideo(); }

  void OnApplicationPause(bool paused) override;

 private:
  void OnInterstitialPlayable(bool playable);
  void OnRewardedPlayable(bool playable);
  void OnRewardedFinished(bool completedView);

  bool initializeCalled_ = false;
  Subscriptions initialized_;
  Subscriptions interstitialPlayable_;
  Subscriptions rewardedPlayable_;
  Subscriptions rewardedFinish_;
};

}  // namespace ads
