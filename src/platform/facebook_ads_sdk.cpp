/*
 * Gives each placement an ad object that goes from loading to loaded to shown, with answers fired
 * as events on that object. LoadAd asks AdSandbox for an ad and its answer sets loaded_; Show uses
 * that up and, when the view ends, calls Ended, where each ad type fires its own closing events.
 * Register should come before LoadAd, because a load answer that finds no registered object is
 * dropped.
 */
#include "platform/facebook_ads_sdk.h"

#include "engine/core/game_object.h"
#include "platform/ad_sandbox.h"

namespace platform {
namespace {

constexpr AdNetwork kNetwork = AdNetwork::Facebook;

std::string KindWord(AdKind kind) { return kind == AdKind::Interstitial ? "Interstitial" : "RewardedVideo"; }

}  // namespace

FacebookAdsSdk& FacebookAdsSdk::Get() { return AdSandbox::Service<FacebookAdsSdk>(); }

std::shared_ptr<FacebookAdsSdk::InterstitialAd> FacebookAdsSdk::CreateInterstitial(const std::string& placementId) {
  AdSandbox::Get().Record(kNetwork, "CreateInterstitial " + placementId);
  return std::make_shared<InterstitialAd>(placementId);
}

std::shared_ptr<FacebookAdsSdk::RewardedVideoAd> FacebookAdsSdk::CreateRewardedVideo(const std::string& placementId) {
  AdSandbox::Get().Record(kNetwork, "CreateRewardedVideo " + placementId);
  return std::make_shared<RewardedVideoAd>(placementId);
}

void FacebookAdsSdk::Ad::Register(engine::GameObject* owner) {
  if (!AdSandbox::Get().Record(kNetwork, KindWord(kind_) + " Register " + (owner ? owner->name : std::string("none"))))
    return;
  owner_ = owner;
  // Kept beside owner_ so that registering null counts as having no owner.
  registered_ = owner != nullptr;
}

void FacebookAdsSdk::Ad::LoadAd() {
  AdSandbox& sandbox = AdSandbox::Get();
  if (!sandbox.Record(kNetwork, KindWord(kind_) + " LoadAd " + placementId_ + (released_ ? " (released)" : ""))) return;
  // Requires the ad to be held by a shared_ptr, as the Create methods do. The captured pointer
  // keeps the ad alive until its answer has come.
  auto self = shared_from_this();
  // Callbacks go through the registered object; once it is gone they are dropped.
  const auto alive = [self] {
    if (self->registered_ && self->owner_) return true;
    // Placement identifiers stay out of the log.
    engine::Log::Error("FACEBOOK sandbox: the " + KindWord(self->kind_) + " has no registered object; its callback is dropped");
    return false;
  };
  if (released_) {
    sandbox.Deliver(kNetwork, [self] { self->DidFailWithError.Fire("The ad object was released"); });
    return;
  }
  // A second call during a load starts nothing; the first call's answer serves both.
  if (loading_) return;
  loading_ = true;
  loaded_ = false;
  sandbox.Load(kNetwork, kind_, [self, alive](const AdLoadAnswer& answer) {
    self->loading_ = false;
    // Dispose may come while the load is under way; the ad then stays invalid and the answer
    // becomes a failure. Both flags are set before the owner check, so a dropped callback cannot
    // leave the ad stuck in loading.
    self->loaded_ = answer.result == AdLoadAnswer::Result::Loaded && !self->released_;
    if (!alive()) return AdSandbox::Delivery();
    if (self->loaded_) return AdSandbox::Delivery([self] { self->DidLoad.Fire(); });
    const std::string error = self->released_ ? "The ad object was released" : answer.error;
    return AdSandbox::Delivery([self, error] { self->DidFailWithError.Fire(error); });
  });
}

bool FacebookAdsSdk::Ad::Show() {
  AdSandbox& sandbox = AdSandbox::Get();
  if (!sandbox.Record(kNetwork, KindWord(kind_) + " Show " + placementId_)) return false;
  if (!IsValid() || sandbox.screen()) {
    engine::Log::Error("FACEBOOK sandbox: the " + KindWord(kind_) + " has no ad to show");
    return false;
  }
  // Spent before the view starts, so another Show needs a new LoadAd.
  loaded_ = false;
  auto self = shared_from_this();
  sandbox.Deliver(kNetwork, [self] { self->WillLogImpression.Fire(); });
  sandbox.Show(kNetwork, kind_, [self](AdViewEnd end) {
    // Checked again when the view ends, as the owner may have gone while it was open.
    if (!self->registered_ || !self->owner_) return AdSandbox::Delivery();
    return AdSandbox::Delivery([self, end] { self->Ended(end == AdViewEnd::Completed); });
  });
  return true;
}

void FacebookAdsSdk::Ad::Dispose() {
  if (!AdSandbox::Get().Record(kNetwork, KindWord(kind_) + " Dispose " + placementId_)) return;
  released_ = true;
  loaded_ = false;
}

void FacebookAdsSdk::InterstitialAd::Ended(bool) {
  DidClose.Fire();
  ActivityDestroyed.Fire();
}

void FacebookAdsSdk::RewardedVideoAd::Ended(bool completed) {
  if (completed) {
    DidSucceed.Fire();
  } else {
    DidFail.Fire();
  }
  DidClose.Fire();
}

}  // namespace platform
