/*
 * Turns load and show requests into sandbox calls and their answers into events. Both ad types
 * follow the same cycle: a load sets loading_ and clears loaded_, its answer settles both, and a
 * show uses the loaded ad up. Flags change in the answer callback itself, while events are wrapped
 * in a Delivery for the sandbox to run, so handlers see flags that are already up to date.
 */
#include "platform/admob_sdk.h"

#include "platform/ad_sandbox.h"

namespace platform {
namespace {

constexpr AdNetwork kNetwork = AdNetwork::Admob;

}  // namespace

AdmobSdk& AdmobSdk::Get() { return AdSandbox::Service<AdmobSdk>(); }

std::shared_ptr<AdmobSdk::InterstitialAd> AdmobSdk::CreateInterstitial(const std::string& adUnitId) {
  AdSandbox::Get().Record(kNetwork, "CreateInterstitial " + adUnitId);
  return std::make_shared<InterstitialAd>(adUnitId);
}

void AdmobSdk::InterstitialAd::LoadAd() {
  AdSandbox& sandbox = AdSandbox::Get();
  if (!sandbox.Record(kNetwork, "LoadInterstitial " + adUnitId_)) return;
  if (loading_) return;
  loading_ = true;
  // The earlier ad is given up as soon as the new request starts, so IsLoaded is false until the
  // answer, and a failed load leaves nothing to show.
  loaded_ = false;
  sandbox.Load(kNetwork, AdKind::Interstitial, [self = shared_from_this()](const AdLoadAnswer& answer) {
    self->loading_ = false;
    self->loaded_ = answer.result == AdLoadAnswer::Result::Loaded;
    if (self->loaded_) return AdSandbox::Delivery([self] { self->OnAdLoaded.Fire(); });
    return AdSandbox::Delivery([self, error = answer.error] { self->OnAdFailedToLoad.Fire(error); });
  });
}

void AdmobSdk::InterstitialAd::Show() {
  AdSandbox& sandbox = AdSandbox::Get();
  if (!sandbox.Record(kNetwork, "ShowInterstitial " + adUnitId_)) return;
  if (!loaded_) {
    engine::Log::Error("ADMOB sandbox: interstitial " + adUnitId_ + " is not loaded; nothing is shown");
    return;
  }
  // Cleared before the sandbox is asked, so a second Show during the ad takes the error path above
  // instead of asking for another screen.
  loaded_ = false;
  sandbox.Show(kNetwork, AdKind::Interstitial, [self = shared_from_this()](AdViewEnd end) {
    // Not shown, so still there to show.
    if (end == AdViewEnd::Failed) self->loaded_ = true;
    // An empty Delivery: an ad that was not shown fires no closed event.
    if (end == AdViewEnd::Failed) return AdSandbox::Delivery();
    return AdSandbox::Delivery([self] { self->OnAdClosed.Fire(); });
  });
}

void AdmobSdk::RewardedVideoAd::LoadAd(const std::string& adUnitId) {
  AdSandbox& sandbox = AdSandbox::Get();
  if (!sandbox.Record(kNetwork, "LoadRewardedVideo " + adUnitId)) return;
  if (loading_) return;
  loading_ = true;
  loaded_ = false;
  sandbox.Load(kNetwork, AdKind::Rewarded, [this](const AdLoadAnswer& answer) {
    loading_ = false;
    loaded_ = answer.result == AdLoadAnswer::Result::Loaded;
    if (loaded_) return AdSandbox::Delivery([this] { OnAdLoaded.Fire(); });
    return AdSandbox::Delivery([this, error = answer.error] { OnAdFailedToLoad.Fire(error); });
  });
}

void AdmobSdk::RewardedVideoAd::Show() {
  AdSandbox& sandbox = AdSandbox::Get();
  if (!sandbox.Record(kNetwork, "ShowRewardedVideo")) return;
  if (!loaded_) {
    engine::Log::Error("ADMOB sandbox: no rewarded video is loaded; nothing is shown");
    return;
  }
  loaded_ = false;
  sandbox.Show(kNetwork, AdKind::Rewarded, [this](AdViewEnd end) {
    if (end == AdViewEnd::Failed) loaded_ = true;
    if (end == AdViewEnd::Failed) return AdSandbox::Delivery();
    return AdSandbox::Delivery([this, end] {
      // Both events go in one Delivery, which fixes their order: a caller can note the reward
      // first and act on it when closed arrives. Skipped and ClosedEarly fire closed alone.
      if (end == AdViewEnd::Completed) OnAdRewarded.Fire();
      OnAdClosed.Fire();
    });
  });
}

}  // namespace platform
