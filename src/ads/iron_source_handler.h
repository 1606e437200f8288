#pragma once
// The IRONSOURCE network's adapter. Its SDK keeps a rewarded video ready on its own, so a rewarded
// request is decided at once by the SDK's availability; interstitials are loaded on request. The
// reward is earned when the video closes after the SDK's reward event. The SDK answers on its own
// thread, so every event is handed to the main thread before it reaches the policy.

#include <string>

#include "ads/network_adapter.h"

namespace ads {

class IronSourceHandler : public NetworkAdapter<IronSourceHandler, framework::ADS::IRONSOURCE> {
 public:
  // Set in the scene from the deployment; never logged.
  std::string App_ID;
  bool isInitialized = false;
  bool isRewardAvailable = false;

  void Initialize();
  void RequestInterstitial();
  bool IsInterstitialLoaded();
  void ShowInterstitial();
  void RequestRewardedVideo();
  void ShowRewardedVideo();

  void RequestInterstitialAd() override { RequestInterstitial(); }
  bool IsInterstitialReady() override { return IsInterstitialLoaded(); }
  void ShowInterstitialAd() override { ShowInterstitial(); }
  void RequestRewardedAd() override { RequestRewardedVideo(); }
  void ShowRewardedAd() override { ShowRewardedVideo(); }

  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  // Main thread, handed over from the SDK's thread.
  void InterstitialAdReadyEvent();
  void InterstitialAdLoadFailedEvent(const std::string& error);
  void RewardedVideoAdRewardedEvent(const std::string& placement);
  void RewardedVideoAdClosedEvent();

  struct Subscriptions {
    int interstitialReady = 0;
    int interstitialLoadFailed = 0;
    int rewarded = 0;
    int rewardedClosed = 0;
  };
  Subscriptions subscriptions_;
  bool subscribed_ = false;
};

}  // namespace ads
