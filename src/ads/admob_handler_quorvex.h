#pragma once
// The ADMOB network's adapter. No ad SDK is wired to it yet: the launch request made in the start
// scene answers as failed (so the start-up goes on), an in-ride request inside the ad-to-ad delay
// fails at once as the network's own rule says, and every other request goes unanswered, which
// leaves the policy's slot LOADING; nothing is ever ready to show.

#include <string>

#include "ads/network_adapter.h"

namespace ads {

enum class RequestPage { Menu_Page = 0, Game_Page = 1 };

class AdmobHandler_Quorvex : public NetworkAdapter<AdmobHandler_Quorvex, framework::ADS::ADMOB> {
 public:
  // Set in the scene from the deployment; never logged.
  std::string appID;  // not passed to the SDK
  std::string InterstitialAdID;
  std::string rewardedVideoAdID;
  std::string BannerAdId;
  bool isIntialized = false;

  void Initialize();
  void RequestInterstitial(RequestPage requestPage);
  bool IsInterstitialLoaded() const { return false; }
  void ShowInterstialAd() {}

  void RequestInterstitialAd() override { RequestInterstitial(RequestPage::Game_Page); }
  bool IsInterstitialReady() override { return IsInterstitialLoaded(); }
  void ShowInterstitialAd() override { ShowInterstialAd(); }
  void RequestRewardedAd() override {}
  void ShowRewardedAd() override {}

 private:
  void OnInterstitialFailed();
  bool initializeCalled_ = false;
};

}  // namespace ads
