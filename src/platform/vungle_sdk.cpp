/*
 * Keeps one record per placement and moves it round a cycle: a load makes an ad available, playing
 * uses it up, and the end of the view starts the next load. The calls that change something are
 * first offered to the sandbox's Record, and a false answer ends them with no state changed and no
 * event. Results come back through sandbox callbacks, which update the record before the matching
 * event is delivered.
 */
#include "platform/vungle_sdk.h"

#include "platform/ad_sandbox.h"

namespace platform {
namespace {

constexpr AdNetwork kNetwork = AdNetwork::Vungle;

}  // namespace

VungleSdk& VungleSdk::Get() { return AdSandbox::Service<VungleSdk>(); }

void VungleSdk::Init(const std::string& appId, const std::vector<PlacementSetup>& placements) {
  AdSandbox& sandbox = AdSandbox::Get();
  std::string call = "Init " + appId;
  for (const PlacementSetup& p : placements) call += " " + p.id;
  if (!sandbox.Record(kNetwork, call)) return;
  if (initialized_) return;
  // An id listed twice keeps the kind given last.
  for (const PlacementSetup& p : placements) placements_[p.id].kind = p.kind;
  // Starting up takes the network's shortest round trip; it never fails.
  sandbox.After(kNetwork, sandbox.behaviour(kNetwork).latencyMinMs / 1000.0, [this] {
    // Set before the event is handed over, so a handler that asks finds the SDK initialised.
    initialized_ = true;
    AdSandbox::Get().Deliver(kNetwork, [this] { OnInitialized.Fire(); });
    for (auto& [id, p] : placements_) Cache(id);
  });
}

bool VungleSdk::IsAdvertAvailable(const std::string& placement) const {
  const auto it = placements_.find(placement);
  return it != placements_.end() && it->second.available;
}

// A placement that is loading or already has an ad is left alone, so repeated requests share one
// load and its single playable event. A failed load clears both flags and is not retried here; the
// next LoadAd starts again.
void VungleSdk::Cache(const std::string& placement) {
  Placement& p = placements_[placement];
  if (p.loading || p.available) return;
  p.loading = true;
  AdSandbox::Get().Load(kNetwork, p.kind, [this, placement](const AdLoadAnswer& answer) {
    Placement& cached = placements_[placement];
    cached.loading = false;
    cached.available = answer.result == AdLoadAnswer::Result::Loaded;
    const bool playable = cached.available;
    return AdSandbox::Delivery([this, placement, playable] { OnAdPlayable.Fire(placement, playable); });
  });
}

void VungleSdk::LoadAd(const std::string& placement) {
  AdSandbox& sandbox = AdSandbox::Get();
  if (!sandbox.Record(kNetwork, "LoadAd " + placement)) return;
  const auto it = placements_.find(placement);
  if (!initialized_ || it == placements_.end()) {
    engine::Log::Error("VUNGLE sandbox: placement \"" + placement + "\" was not set up at Init; it cannot play");
    sandbox.Deliver(kNetwork, [this, placement] { OnAdPlayable.Fire(placement, false); });
  } else if (it->second.available) {
    sandbox.Deliver(kNetwork, [this, placement] { OnAdPlayable.Fire(placement, true); });
  } else {
    Cache(placement);
  }
}

void VungleSdk::PlayAd(const std::string& placement) {
  AdSandbox& sandbox = AdSandbox::Get();
  if (!sandbox.Record(kNetwork, "PlayAd " + placement)) return;
  if (!IsAdvertAvailable(placement)) {
    engine::Log::Error("VUNGLE sandbox: placement \"" + placement + "\" has no ad to play");
    sandbox.Deliver(kNetwork, [this, placement] { OnAdFinished.Fire(placement, false); });
    return;
  }
  Placement& p = placements_[placement];
  // Taken before the view starts, so a second PlayAd during it finds no ad and answers finished,
  // false.
  p.available = false;
  sandbox.Show(kNetwork, p.kind, [this, placement](AdViewEnd end) {
    if (end == AdViewEnd::Failed) {
      // A failed view gives the ad back, so it can be played again without a new load.
      placements_[placement].available = true;
    } else {
      Cache(placement);  // the next ad is cached as soon as this one is done
    }
    const bool completed = end == AdViewEnd::Completed;
    return AdSandbox::Delivery([this, placement, completed] { OnAdFinished.Fire(placement, completed); });
  });
}

void VungleSdk::OnPause() {
  if (!AdSandbox::Get().Record(kNetwork, "OnPause")) return;
  paused_ = true;
  AdSandbox::Get().Hold(kNetwork, true);
}

void VungleSdk::OnResume() {
  if (!AdSandbox::Get().Record(kNetwork, "OnResume")) return;
  paused_ = false;
  AdSandbox::Get().Hold(kNetwork, false);
}

}  // namespace platform
