/*
 * Simulates an ad network on top of AdSandbox: each public call is first recorded there and goes
 * no further when Record returns false. A handful of flags hold what is initialised, loading or
 * ready, and the show calls consume the ready flags. Sandbox answers change the flags straight
 * away, while events to the application are wrapped in a Delivery or passed to Deliver. Init has
 * to come first, since it decides which units exist and starts the rewarded fetch cycle that then
 * renews itself.
 */
#include "platform/iron_source_sdk.h"

#include <algorithm>

#include "platform/ad_sandbox.h"

namespace platform {
namespace {

constexpr AdNetwork kNetwork = AdNetwork::IronSource;
constexpr const char* kDefaultPlacement = "DefaultRewardedVideo";

}  // namespace

IronSourceSdk& IronSourceSdk::Get() { return AdSandbox::Service<IronSourceSdk>(); }

void IronSourceSdk::Init(const std::string& appKey, const std::vector<std::string>& adUnits) {
  std::string call = "Init " + appKey;
  for (const std::string& unit : adUnits) call += " " + unit;
  if (!AdSandbox::Get().Record(kNetwork, call)) return;
  // A repeated Init is still recorded but keeps the units of the first one. After Init with only
  // "rewardedvideo", a later Init that adds "interstitial" leaves LoadInterstitial failing.
  if (initialized_) return;
  initialized_ = true;
  const auto has = [&](const char* unit) { return std::find(adUnits.begin(), adUnits.end(), unit) != adUnits.end(); };
  rewardedUnit_ = has(kRewardedVideoUnit);
  interstitialUnit_ = has(kInterstitialUnit);
  if (rewardedUnit_) FetchRewarded();
}

void IronSourceSdk::ValidateIntegration() {
  if (!AdSandbox::Get().Record(kNetwork, "ValidateIntegration")) return;
  engine::Log::Info(std::string("IRONSOURCE sandbox: integration ") +
                    (initialized_ ? "initialised" : "not initialised") + "; rewarded video unit " +
                    (rewardedUnit_ ? "on" : "off") + ", interstitial unit " + (interstitialUnit_ ? "on" : "off"));
}

void IronSourceSdk::OnApplicationPause(bool paused) {
  if (!AdSandbox::Get().Record(kNetwork, paused ? "OnApplicationPause true" : "OnApplicationPause false")) return;
  // Passing false lifts the hold again, so each pause needs its matching resume before events
  // flow.
  AdSandbox::Get().Hold(kNetwork, paused);
}

// Reached from Init, from its own retry and from the end of a show. The guard keeps one fetch in
// flight at most and none while a video is waiting. Init calls it only with the rewarded unit on,
// so rewardedAvailable_ cannot become true without that unit.
void IronSourceSdk::FetchRewarded() {
  if (rewardedFetching_ || rewardedAvailable_) return;
  rewardedFetching_ = true;
  AdSandbox::Get().Load(kNetwork, AdKind::Rewarded, [this](const AdLoadAnswer& answer) {
    // Cleared before the result is looked at, as the retry would otherwise be stopped by the guard
    // above.
    rewardedFetching_ = false;
    if (answer.result != AdLoadAnswer::Result::Loaded) {
      // A failed fetch returns an empty Delivery, so no event tells the application; the next try
      // follows after kRetrySeconds.
      AdSandbox::Get().After(kNetwork, kRetrySeconds, [this] { FetchRewarded(); });
      return AdSandbox::Delivery();
    }
    rewardedAvailable_ = true;
    return AdSandbox::Delivery([this] { RewardedVideoAvailabilityChangedEvent.Fire(true); });
  });
}

void IronSourceSdk::ShowRewardedVideo() {
  AdSandbox& sandbox = AdSandbox::Get();
  if (!sandbox.Record(kNetwork, "ShowRewardedVideo")) return;
  if (!rewardedAvailable_ || sandbox.screen()) {
    sandbox.Deliver(kNetwork, [this] { RewardedVideoAdShowFailedEvent.Fire("No ads to show"); });
    return;
  }
  // The video counts as used from here, before any handler runs, so a second show gets "No ads to
  // show" and the fetch at the end of this one passes its guard.
  rewardedAvailable_ = false;
  sandbox.Deliver(kNetwork, [this] {
    RewardedVideoAvailabilityChangedEvent.Fire(false);
    RewardedVideoAdOpenedEvent.Fire();
    RewardedVideoAdStartedEvent.Fire();
  });
  sandbox.Show(kNetwork, AdKind::Rewarded, [this](AdViewEnd end) {
    // Runs for every way a view can end, failure included, so a replacement is requested even if
    // the player left early.
    FetchRewarded();
    return AdSandbox::Delivery([this, end] {
      if (end == AdViewEnd::Failed) {
        RewardedVideoAdShowFailedEvent.Fire("Another ad is showing");
        return;
      }
      // The reward hangs on Completed alone; a video left early skips to the closed event.
      if (end == AdViewEnd::Completed) {
        RewardedVideoAdEndedEvent.Fire();
        RewardedVideoAdRewardedEvent.Fire(kDefaultPlacement);
      }
      RewardedVideoAdClosedEvent.Fire();
    });
  });
}

void IronSourceSdk::LoadInterstitial() {
  AdSandbox& sandbox = AdSandbox::Get();
  if (!sandbox.Record(kNetwork, "LoadInterstitial")) return;
  if (!interstitialUnit_) {
    sandbox.Deliver(kNetwork,
                    [this] { InterstitialAdLoadFailedEvent.Fire("The interstitial unit was not initialised"); });
    return;
  }
  // A request made during a load is dropped without an event of its own; the answer already
  // awaited serves both.
  if (interstitialLoading_) return;
  interstitialLoading_ = true;
  sandbox.Load(kNetwork, AdKind::Interstitial, [this](const AdLoadAnswer& answer) {
    interstitialLoading_ = false;
    // The latest answer decides, so a failed reload also takes back the readiness left by an
    // earlier load.
    interstitialReady_ = answer.result == AdLoadAnswer::Result::Loaded;
    if (interstitialReady_) return AdSandbox::Delivery([this] { InterstitialAdReadyEvent.Fire(); });
    // The error text is copied into the capture because the answer is only borrowed for the length
    // of this callback.
    return AdSandbox::Delivery([this, error = answer.error] { InterstitialAdLoadFailedEvent.Fire(error); });
  });
}

void IronSourceSdk::ShowInterstitial() {
  AdSandbox& sandbox = AdSandbox::Get();
  if (!sandbox.Record(kNetwork, "ShowInterstitial")) return;
  if (!interstitialReady_ || sandbox.screen()) {
    sandbox.Deliver(kNetwork, [this] { InterstitialAdShowFailedEvent.Fire("No ads to show"); });
    return;
  }
  interstitialReady_ = false;
  sandbox.Deliver(kNetwork, [this] {
    InterstitialAdOpenedEvent.Fire();
    InterstitialAdShowSucceededEvent.Fire();
  });
  sandbox.Show(kNetwork, AdKind::Interstitial, [this](AdViewEnd end) {
    return AdSandbox::Delivery([this, end] {
      if (end == AdViewEnd::Failed) {
        InterstitialAdShowFailedEvent.Fire("Another ad is showing");
        return;
      }
      InterstitialAdClosedEvent.Fire();
    });
  });
}

}  // namespace platform
