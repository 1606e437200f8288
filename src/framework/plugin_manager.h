#pragma once
// The operations hub: the one object through which the game reaches the makers' framework, and
// through which the framework reaches back into a ride.
//
// It sits on the object "PluginManager", kept across every scene load, and publishes itself in
// Instance from its creation until it is destroyed. The framework's start scene creates it before
// any game scene runs; a ride scene started on its own (tests, --scene Level1) gets one from
// EnsureExists, which finds the start scene's hub whenever there is one.
//
// There is no start-up probe and no ad network yet, so the hub answers as it does after a start-up
// without a connection: interstitials end at once and a rewarded video is answered with the toast
// "Network Not Available". The game-facing operations are virtual so that a ride can be watched
// calling them.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "framework/reward_type_quorvex.h"

namespace framework {

class PluginManager : public engine::Component {
 public:
  static inline engine::Ref<PluginManager> Instance;

  // The hub of this run, made on a new persistent "PluginManager" object when there is none.
  static PluginManager* EnsureExists();

  // Operations the game calls. Each returns at once and never fails towards the caller.
  virtual void ShowLevelCompletedInterstitialAd();
  virtual void ShowLevelFailedInterstitialAd();
  virtual void ShowRewardedVideoAd(RewardType_Quorvex placement);
  virtual void RequestInterstitial();
  virtual void RequestRewardedVideoAd();

  void ShowToast(const std::string& msg);

  // The way back into the game. The ride manager installs the revive, so the framework needs no
  // link to the ride's code; ReviveRide is what a finished WatchToResume video calls.
  void SetReviveHandler(std::function<void()> revive);
  void ReviveRide();
  // Adds a rewarded video's coins to the stored balance "Coins" (the store flushes on its own).
  void AddCoins(int amount);

  void Awake() override;
  void OnDestroy() override;

 private:
  std::function<void()> revive_;
};

}  // namespace framework
