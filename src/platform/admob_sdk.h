#pragma once
// The ADMOB network's sandbox SDK. Like that kind of SDK it hands out interstitial objects, one per
// ad unit, each loaded with a default request, tested with IsLoaded and shown once per load, and
// keeps one rewarded-video object for the whole run. Results come as events the caller
// subscribes to per request: loaded, failed to load (with the network's error text), rewarded,
// closed. A rewarded video watched to the end fires rewarded, then closed; one closed before its
// end fires closed alone. Events come on the thread "thread" of ad-sandbox.json names. Banners
// are admob_banner_view.h.
//
// Main thread only, except that handlers run on the answering thread.

#include <memory>
#include <string>

#include "engine/core/engine_service.h"
#include "platform/ad_event.h"

namespace platform {

class AdmobSdk : public engine::EngineService {
 public:
  class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
   public:
    explicit InterstitialAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
    // A default request. Ignored while a load is out; a loaded ad is replaced.
    void LoadAd();
    bool IsLoaded() const { return loaded_; }
    // Shows the loaded ad; without one nothing is shown (one error line).
    void Show();

    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad;
    AdEvent<> OnAdClosed;

   private:
    std::string adUnitId_;
    bool loading_ = false;
    bool loaded_ = false;
  };

  class RewardedVideoAd {
   public:
    // A default request for `adUnitId`. Ignored while a load is out.
    void LoadAd(const std::string& adUnitId);
    bool IsLoaded() const { return loaded_; }
    void Show();

    AdEvent<> OnAdLoaded;
    AdEvent<const std::string&> OnAdFailedToLoad;
    AdEvent<> OnAdRewarded;
    AdEvent<> OnAdClosed;

   private:
    bool loading_ = false;
    bool loaded_ = false;
  };

  static AdmobSdk& Get();

  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId);
  // The one rewarded-video object of the run.
  RewardedVideoAd& rewardBasedVideo() { return rewarded_; }

 private:
  RewardedVideoAd rewarded_;
};

}  // namespace platform
