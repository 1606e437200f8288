#pragma once
// The ENGINEADS network's adapter. Its SDK has no load call: it fetches on its own, so a request
// only asks whether the placement is ready and answers at once, and a show hands the SDK a finish
// handler, which may run on a worker thread and so hands its report to the main thread.

#include <string>

#include "ads/network_adapter.h"

namespace ads {

class EngineAdsHandler_Quorvex : public NetworkAdapter<EngineAdsHandler_Quorvex, framework::ADS::ENGINEADS> {
 public:
  static inline const std::string REWARDED_VIDEO = "rewardedVideo";
  static inline const std::string SKIPPABLE_VIDEO = "video";

  // Set in the scene from the deployment; never logged.
  std::string AdID;
  bool testMode = false;
  bool isIntialized = false;

  void Initialize();
  bool IsAdReady(const std::string& placementID) const;
  void RequestInterstitial();
  void RequestRewardedVideo();
  void ShowVideoAd();
  void ShowRewardedVideo();

  void RequestInterstitialAd() override { RequestInterstitial(); }
  bool IsInterstitialReady() override { return IsAdReady(SKIPPABLE_VIDEO); }
  void ShowInterstitialAd() override { ShowVideoAd(); }
  void RequestRewardedAd() override { RequestRewardedVideo(); }
  void ShowRewardedAd() override { ShowRewardedVideo(); }
};

}  // namespace ads
