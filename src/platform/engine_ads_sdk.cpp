/*
 * Keeps one ad in stock per placement and serves shows from that stock. Initialize creates the
 * placement entries and starts Fetch for each; a load answer either marks the placement ready or
 * books another Fetch after kRetrySeconds, and a view that did not fail leads back to Fetch. The
 * placement map is the shared state: IsReady reads it and ShowPlacement takes the ad out of it, so
 * a placement is unknown until Initialize has run.
 */
#include "platform/engine_ads_sdk.h"

#include "platform/ad_sandbox.h"

namespace platform {
namespace {

constexpr AdNetwork kNetwork = AdNetwork::EngineAds;

AdKind KindOf(const std::string& placement) {
  return placement == EngineAdsSdk::kRewardedVideoPlacement ? AdKind::Rewarded : AdKind::Interstitial;
}

EngineAdsSdk::ShowResult ResultOf(AdViewEnd end) {
  switch (end) {
    case AdViewEnd::Completed:
      return EngineAdsSdk::ShowResult::Finished;
    case AdViewEnd::Skipped:
    case AdViewEnd::ClosedEarly:
      return EngineAdsSdk::ShowResult::Skipped;
    case AdViewEnd::Failed:
      break;
  }
  return EngineAdsSdk::ShowResult::Failed;
}

}  // namespace

EngineAdsSdk& EngineAdsSdk::Get() { return AdSandbox::Service<EngineAdsSdk>(); }

void EngineAdsSdk::Initialize(const std::string& gameId, bool testMode) {
  // Recorded ahead of the repeat check, so a second call is still noted. If Record answers false,
  // initialized_ stays false and a later call can still start the fetching.
  if (!AdSandbox::Get().Record(kNetwork, "Initialize " + gameId + (testMode ? " test" : ""))) return;
  if (initialized_) return;
  initialized_ = true;
  for (const char* placement : {kVideoPlacement, kRewardedVideoPlacement}) {
    placements_[placement] = {};
    Fetch(placement);
  }
}

void EngineAdsSdk::Fetch(const std::string& placement) {
  Placement& p = placements_[placement];
  // One load at a time per placement, and none while an unshown ad is held.
  if (p.fetching || p.ready) return;
  p.fetching = true;
  AdSandbox::Get().Load(kNetwork, KindOf(placement), [this, placement](const AdLoadAnswer& answer) {
    Placement& fetched = placements_[placement];
    fetched.fetching = false;
    fetched.ready = answer.result == AdLoadAnswer::Result::Loaded;
    if (!fetched.ready) AdSandbox::Get().After(kNetwork, kRetrySeconds, [this, placement] { Fetch(placement); });
    return AdSandbox::Delivery();
  });
}

bool EngineAdsSdk::IsReady(const std::string& placement) const {
  const auto it = placements_.find(placement);
  return it != placements_.end() && it->second.ready;
}

std::unique_ptr<EngineAdsSdk::PlacementContent> EngineAdsSdk::GetPlacementContent(const std::string& placement) {
  if (!placements_.count(placement)) {
    engine::Log::Error("ENGINEADS sandbox: the game has no placement \"" + placement + "\"");
    return nullptr;
  }
  return std::make_unique<PlacementContent>(this, placement);
}

bool EngineAdsSdk::PlacementContent::showable() const { return sdk_->IsReady(placement_); }

void EngineAdsSdk::PlacementContent::Show(FinishHandler finished) {
  sdk_->ShowPlacement(placement_, std::move(finished));
}

void EngineAdsSdk::ShowPlacement(const std::string& placement, FinishHandler finished) {
  AdSandbox& sandbox = AdSandbox::Get();
  if (!sandbox.Record(kNetwork, "Show " + placement)) return;
  const auto deliver = [finished](ShowResult result) {
    return AdSandbox::Delivery([finished, result] {
      if (finished) finished(result);
    });
  };
  if (!IsReady(placement)) {
    sandbox.Deliver(kNetwork, deliver(ShowResult::Failed));
    return;
  }
  // Taken before the view opens, so a second Show during the view gets Failed instead of the same
  // ad.
  placements_[placement].ready = false;
  sandbox.Show(kNetwork, KindOf(placement), [this, placement, deliver](AdViewEnd end) {
    if (end == AdViewEnd::Failed) {
      // A view that failed puts the ad back in stock instead of loading another.
      placements_[placement].ready = true;
    } else {
      Fetch(placement);
    }
    return deliver(ResultOf(end));
  });
}

}  // namespace platform
