#pragma once
// The APPLOVIN network's sandbox SDK. Like that kind of SDK it answers with event strings sent as
// messages to a named scene object (SetEventListener), method kEventMethod, delivered on the
// main thread at the start of a frame whatever thread the network answers on:
//   "LOADEDINTER"     an interstitial was preloaded
//   "LOADEDREWARDED"  a rewarded (incentivised) interstitial was loaded
//   "LOADFAILED"      either load failed; the text does not say which
//   "REWARDAPPROVED"  a rewarded video was watched to the end
//   "HIDDENINTER", "HIDDENREWARDED"  the ad was closed (after "REWARDAPPROVED", if any)
// Preloaded ads are tested with HasPreloadedInterstitial / IsRewardedInterstitialReady and used up
// by a show.
//
// Main thread only.

#include <functional>
#include <string>

#include "engine/core/engine_service.h"

namespace platform {

class AppLovinSdk : public engine::EngineService {
 public:
  static constexpr const char* kEventMethod = "OnAppLovinEvent";

  static AppLovinSdk& Get();

  void SetSdkKey(const std::string& key);
  void InitializeSdk();
  // The SDK takes the text "true" or "false"; the sandbox's ads are the same either way.
  void SetTestAdsEnabled(const std::string& enabled);
  void SetEventListener(const std::string& objectName);

  bool HasPreloadedInterstitial() const { return interstitialLoaded_; }
  void PreloadInterstitial();
  void ShowInterstitial();
  bool IsRewardedInterstitialReady() const { return rewardedLoaded_; }
  void LoadRewardedInterstitial();
  void ShowRewardedInterstitial();

 private:
  // Posts `event` to the listener; null (after an error line) without a listener.
  std::function<void()> Event(const std::string& event) const;
  // Sends it from the network's thread at the start of the next frame.
  void Send(const std::string& event) const;
  bool Ready(const char* call) const;

  std::string sdkKey_;
  std::string listener_;
  bool initialized_ = false;
  bool interstitialLoaded_ = false;
  bool interstitialLoading_ = false;
  bool rewardedLoaded_ = false;
  bool rewardedLoading_ = false;
};

}  // namespace platform
