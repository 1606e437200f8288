#pragma once
// The IRONSOURCE network's sandbox SDK. Like that kind of SDK it keeps a rewarded video ready on
// its own once initialised and says so with availability-changed events (fetching again after
// each show and, after a failed fetch, a few seconds later); interstitials are loaded on request
// (ready or load-failed). Showing a rewarded video gives opened, started, then for a video
// watched to the end ended and rewarded, and closed last; a video left early gives opened,
// started, closed. An interstitial gives opened, show-succeeded, closed. A show without an ad
// gives show-failed. The packed settings answer on the SDK's own event thread, as this kind of
// SDK does. The application's pause is forwarded to it; while paused it holds its events back.
//
// The sandbox offers no click-through, so the clicked event never fires.
//
// Main thread only, except that handlers run on the answering thread.

#include <string>
#include <vector>

#include "engine/core/engine_service.h"
#include "platform/ad_event.h"

namespace platform {

class IronSourceSdk : public engine::EngineService {
 public:
  static constexpr const char* kRewardedVideoUnit = "rewardedvideo";
  static constexpr const char* kInterstitialUnit = "interstitial";
  static constexpr double kRetrySeconds = 5.0;

  static IronSourceSdk& Get();

  // `adUnits`: kRewardedVideoUnit and / or kInterstitialUnit.
  void Init(const std::string& appKey, const std::vector<std::string>& adUnits);
  // Logs what the integration offers, as the SDK's integration check does.
  void ValidateIntegration();
  void OnApplicationPause(bool paused);

  bool IsRewardedVideoAvailable() const { return rewardedAvailable_; }
  void ShowRewardedVideo();
  void LoadInterstitial();
  bool IsInterstitialReady() const { return interstitialReady_; }
  void ShowInterstitial();

  AdEvent<> RewardedVideoAdOpenedEvent;
  AdEvent<> RewardedVideoAdClosedEvent;
  AdEvent<bool> RewardedVideoAvailabilityChangedEvent;
  AdEvent<> RewardedVideoAdStartedEvent;
  AdEvent<> RewardedVideoAdEndedEvent;
  AdEvent<const std::string&> RewardedVideoAdRewardedEvent;  // the placement
  AdEvent<const std::string&> RewardedVideoAdShowFailedEvent;
  AdEvent<> InterstitialAdReadyEvent;
  AdEvent<const std::string&> InterstitialAdLoadFailedEvent;
  AdEvent<> InterstitialAdShowSucceededEvent;
  AdEvent<const std::string&> InterstitialAdShowFailedEvent;
  AdEvent<> InterstitialAdClickedEvent;
  AdEvent<> InterstitialAdOpenedEvent;
  AdEvent<> InterstitialAdClosedEvent;

 private:
  void FetchRewarded();

  bool initialized_ = false;
  bool rewardedUnit_ = false;
  bool interstitialUnit_ = false;
  bool rewardedAvailable_ = false;
  bool rewardedFetching_ = false;
  bool interstitialReady_ = false;
  bool interstitialLoading_ = false;
};

}  // namespace platform
