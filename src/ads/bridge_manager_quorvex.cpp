/*
 * Carries out in the game what the hub reports about a rewarded video. A finished one is journaled
 * and paid by the hub's RewardPlacement, which is then cleared; one closed early only leads to the
 * next request.
 */
#include "ads/bridge_manager_quorvex.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "framework/plugin_manager.h"

namespace ads {

// Without a hub nothing changes, not even a stopped time scale. A scale other than zero is left as
// it is.
void BridgeManager_Quorvex::MainThreadOnRewardedFinished() {
  framework::PluginManager* hub = framework::PluginManager::Instance.get();
  if (!hub) return;
  // A game paused behind the video runs again.
  if (engine::Time::timeScale() == 0.0f) engine::Time::SetTimeScale(1.0f);
  hub->RequestRewardedVideoAd();
  engine::Log::Error(std::string("On Rewarded Video Finished:::") +
                     framework::AdJournal::PlacementName(hub->RewardPlacement));
  // The second value tells the journal whether this method grants anything: true for DoubleReward,
  // WatchToResume and Coins, false for the placements whose cases below are empty. Keep the two in
  // step.
  hub->adJournal.Reward({hub->RewardPlacement, hub->RewardPlacement != framework::RewardType_Quorvex::None &&
                                                   hub->RewardPlacement != framework::RewardType_Quorvex::Hammer &&
                                                   hub->RewardPlacement != framework::RewardType_Quorvex::Revive});
  using framework::RewardType_Quorvex;
  switch (hub->RewardPlacement) {
    case RewardType_Quorvex::DoubleReward:
      hub->AddCoins(2000);
      hub->ShowToast("2000 Cash Added Successfully");
      break;
    case RewardType_Quorvex::WatchToResume:
      hub->ReviveRide();
      break;
    case RewardType_Quorvex::Coins:
      hub->AddCoins(1000);
      hub->ShowToast("1000 Cash Added Successfully");
      break;
    // Revive grants nothing here; the ride's revive is the WatchToResume case.
    case RewardType_Quorvex::Revive:
    case RewardType_Quorvex::Hammer:
    case RewardType_Quorvex::None:
      break;
  }
  // A second report for the same video finds nothing left to grant.
  hub->RewardPlacement = RewardType_Quorvex::None;
}

void BridgeManager_Quorvex::OnRewardVideoMiddleClosed() {
  if (framework::PluginManager::Instance) framework::PluginManager::Instance->RequestRewardedVideoAd();
}

void BridgeManager_Quorvex::OnSignInEvent(bool isSignIn) {
  engine::Log::Info(std::string("Games service sign-in event: ") + (isSignIn ? "signed in" : "signed out"));
}

}  // namespace ads
