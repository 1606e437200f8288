/*
 * Stands in for an ad network's SDK. Calls that change state or ask for an ad are first recorded
 * with the shared AdSandbox, and a refused record ends the call before anything changes. Loads and
 * shows then go to that sandbox with a callback that updates the loading and loaded flags and
 * hands back the event to deliver. A load needs both a key and InitializeSdk, and an event needs a
 * listener named before it is built, or it is dropped.
 */
#include "platform/app_lovin_sdk.h"

#include "engine/core/messages.h"
#include "platform/ad_sandbox.h"

namespace platform {
namespace {

constexpr AdNetwork kNetwork = AdNetwork::AppLovin;

}  // namespace

AppLovinSdk& AppLovinSdk::Get() { return AdSandbox::Service<AppLovinSdk>(); }

void AppLovinSdk::SetSdkKey(const std::string& key) {
  if (!AdSandbox::Get().Record(kNetwork, "SetSdkKey")) return;  // a key is not written down
  sdkKey_ = key;
}

void AppLovinSdk::InitializeSdk() {
  if (!AdSandbox::Get().Record(kNetwork, "InitializeSdk")) return;
  if (sdkKey_.empty()) engine::Log::Error("APPLOVIN sandbox: initialised without an SDK key; no ad will load");
  initialized_ = true;
}

// The value is only checked, not stored, and the comparison is exact: "True" is logged as an error
// just as "yes" is.
void AppLovinSdk::SetTestAdsEnabled(const std::string& enabled) {
  if (!AdSandbox::Get().Record(kNetwork, "SetTestAdsEnabled " + enabled)) return;
  if (enabled != "true" && enabled != "false") {
    engine::Log::Error("APPLOVIN sandbox: test ads take \"true\" or \"false\", not \"" + enabled + "\"");
  }
}

void AppLovinSdk::SetEventListener(const std::string& objectName) {
  if (!AdSandbox::Get().Record(kNetwork, "SetEventListener " + objectName)) return;
  listener_ = objectName;
}

// The listener's name is copied into the closure, so a later SetEventListener affects only events
// built after it.
std::function<void()> AppLovinSdk::Event(const std::string& event) const {
  if (listener_.empty()) {
    engine::Log::Error("APPLOVIN sandbox: no listener object was named, so \"" + event + "\" was dropped");
    return nullptr;
  }
  // Posting is safe from any thread; the message reaches the object on the main thread.
  return [object = listener_, event] { engine::Messages::Post(object, AppLovinSdk::kEventMethod, event); };
}

void AppLovinSdk::Send(const std::string& event) const { AdSandbox::Get().Deliver(kNetwork, Event(event)); }

// Both conditions are tested on each load, so a key set after InitializeSdk also satisfies it.
bool AppLovinSdk::Ready(const char* call) const {
  if (initialized_ && !sdkKey_.empty()) return true;
  engine::Log::Error(std::string("APPLOVIN sandbox: ") + call + " before the SDK was initialised with a key");
  return false;
}

void AppLovinSdk::PreloadInterstitial() {
  AdSandbox& sandbox = AdSandbox::Get();
  if (!sandbox.Record(kNetwork, "PreloadInterstitial")) return;
  if (!Ready("PreloadInterstitial")) {
    Send("LOADFAILED");
    return;
  }
  // A repeated call during a load sends no event of its own; the pending answer serves both.
  if (interstitialLoading_) return;
  interstitialLoading_ = true;
  sandbox.Load(kNetwork, AdKind::Interstitial, [this](const AdLoadAnswer& answer) {
    interstitialLoading_ = false;
    interstitialLoaded_ = answer.result == AdLoadAnswer::Result::Loaded;
    return Event(interstitialLoaded_ ? "LOADEDINTER" : "LOADFAILED");
  });
}

void AppLovinSdk::LoadRewardedInterstitial() {
  AdSandbox& sandbox = AdSandbox::Get();
  if (!sandbox.Record(kNetwork, "LoadRewardedInterstitial")) return;
  if (!Ready("LoadRewardedInterstitial")) {
    Send("LOADFAILED");
    return;
  }
  if (rewardedLoading_) return;
  rewardedLoading_ = true;
  sandbox.Load(kNetwork, AdKind::Rewarded, [this](const AdLoadAnswer& answer) {
    rewardedLoading_ = false;
    rewardedLoaded_ = answer.result == AdLoadAnswer::Result::Loaded;
    return Event(rewardedLoaded_ ? "LOADEDREWARDED" : "LOADFAILED");
  });
}

void AppLovinSdk::ShowInterstitial() {
  AdSandbox& sandbox = AdSandbox::Get();
  if (!sandbox.Record(kNetwork, "ShowInterstitial")) return;
  if (!interstitialLoaded_) {
    engine::Log::Error("APPLOVIN sandbox: no interstitial is preloaded; nothing is shown");
    return;
  }
  interstitialLoaded_ = false;
  sandbox.Show(kNetwork, AdKind::Interstitial, [this](AdViewEnd end) {
    if (end != AdViewEnd::Failed) return Event("HIDDENINTER");
    // A failed view gives the ad back for another try, and the empty delivery means no closing
    // event.
    interstitialLoaded_ = true;
    return AdSandbox::Delivery();
  });
}

void AppLovinSdk::ShowRewardedInterstitial() {
  AdSandbox& sandbox = AdSandbox::Get();
  if (!sandbox.Record(kNetwork, "ShowRewardedInterstitial")) return;
  if (!rewardedLoaded_) {
    engine::Log::Error("APPLOVIN sandbox: no rewarded interstitial is ready; nothing is shown");
    return;
  }
  rewardedLoaded_ = false;
  sandbox.Show(kNetwork, AdKind::Rewarded, [this](AdViewEnd end) {
    if (end == AdViewEnd::Failed) {
      rewardedLoaded_ = true;
      return AdSandbox::Delivery();
    }
    // Without a listener this is null and is returned as it is, since calling an empty
    // std::function throws. Otherwise a completed view sends REWARDAPPROVED and then
    // HIDDENREWARDED in one delivery, while a view cut short sends only the second.
    const auto hidden = Event("HIDDENREWARDED");
    if (end != AdViewEnd::Completed || !hidden) return hidden;
    return AdSandbox::Delivery([approved = Event("REWARDAPPROVED"), hidden] {
      approved();
      hidden();
    });
  });
}

}  // namespace platform
