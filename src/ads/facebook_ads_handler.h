#pragma once
// The FACEBOOK network's adapter. Its SDK makes one ad object per placement, registered with this
// adapter's scene object; an ad object is released when its ad closes, and later requests go to
// that released object, which the SDK answers as failed. A rewarded video's reward is decided by
// the network's server. The SDK may answer on another thread, so every callback is handed to the
// main thread before it reaches the policy.

#include <memory>
#include <string>

#include "ads/network_adapter.h"
#include "platform/facebook_ads_sdk.h"

namespace ads {

class FacebookAdsHandler : public NetworkAdapter<FacebookAdsHandler, framework::ADS::FACEBOOK> {
 public:
  // Set in the scene from the deployment; never logged.
  std::string interstitial_placement_id;
  std::string rewarded_placement_id;

  std::shared_ptr<platform::FacebookAdsSdk::InterstitialAd> interstitialAd;
  std::shared_ptr<platform::FacebookAdsSdk::RewardedVideoAd> rewardedVideoAd;
  bool isLoaded = false;
  bool didClose = false;

  void Initialize();
  void RequestInterstitial();
  bool isInterstitialLoaded() const { return isLoaded; }
  void ShowInterstitial();
  void RequestRewardedVideo();
  void ShowRewardedVideo();

  void RequestInterstitialAd() override { RequestInterstitial(); }
  bool IsInterstitialReady() override { return isInterstitialLoaded(); }
  void ShowInterstitialAd() override { ShowInterstitial(); }
  void RequestRewardedAd() override { RequestRewardedVideo(); }
  void ShowRewardedAd() override { ShowRewardedVideo(); }

  void OnDestroy() override;

 private:
  // Main thread, handed over from the SDK's thread.
  void InterstitialLoaded();
  void InterstitialFailed(const std::string& error);
  void InterstitialImpression();
  void InterstitialClicked();
  void InterstitialClosed();
  void InterstitialActivityDestroyed();
  void RewardedLoaded();
  void RewardedFailed(const std::string& error);
  void RewardedImpression();
  void RewardedClicked();
  void RewardedClosed();
  void RewardedValidated();
  void RewardedNotValidated();
};

}  // namespace ads
