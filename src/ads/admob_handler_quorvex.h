#pragma once
// The ADMOB network's adapter. Besides the interstitials and rewarded videos every adapter loads
// and shows, it keeps the ad-to-ad delay between two of its interstitials, serves the launch ad
// (its first request, made in the start scene, only tells the start-up it may go on), hands over
// to the game when the launch ad closes in "BaseScene", and has two banners for buttons.
//
// The SDK may answer on a worker thread; every answer is handed to the main thread before it
// touches the policy.

#include <memory>
#include <string>

#include "ads/network_adapter.h"
#include "platform/admob_banner_view.h"
#include "platform/admob_sdk.h"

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

  std::shared_ptr<platform::AdmobSdk::InterstitialAd> interstitial;
  std::shared_ptr<platform::AdmobBannerView> bannerView;
  std::shared_ptr<platform::AdmobBannerView> MiniBannerView;
  platform::AdmobSdk::RewardedVideoAd* rewardBasedVideo = nullptr;  // the SDK's one rewarded video

  void Start() override;

  void Initialize();
  void RequestInterstitial(RequestPage requestPage);
  bool IsInterstitialLoaded() const { return interstitial && interstitial->IsLoaded(); }
  void ShowInterstialAd();
  void RequestRewardedVideo();
  void ShowRewardedVideo();

  // For buttons; nothing else calls them.
  void ShowBannerView();
  void ShowMiniBannerView();
  void HideBannerView();
  void HideMiniBannerView();
  bool IsBannerAdAvailable() const;
  bool IsMiniBannerAdAvailable() const;

  void RequestInterstitialAd() override { RequestInterstitial(RequestPage::Game_Page); }
  bool IsInterstitialReady() override { return IsInterstitialLoaded(); }
  void ShowInterstitialAd() override { ShowInterstialAd(); }
  void RequestRewardedAd() override { RequestRewardedVideo(); }
  void ShowRewardedAd() override { ShowRewardedVideo(); }

 private:
  void LoadInterstitial();
  void OnInterstitialLoaded();
  void OnInterstitialFailed();
  void OnInterstitialClosed();
  void OnRewardedLoaded();
  void OnRewardedFailed();
  void OnRewarded();
  void OnRewardedClosed();
  platform::AdmobSdk::RewardedVideoAd& RewardedVideo();

  bool initializeCalled_ = false;
  Subscriptions interstitialLoad_;
  Subscriptions interstitialShow_;
  Subscriptions rewardedLoad_;
  Subscriptions rewardedShow_;
};

}  // namespace ads
