#pragma once
// The framework's way back into the game: it grants what a watched rewarded video was for (the
// ride's revive, free coins, the coin bonus) and starts loading the next video whatever happened.
// The other framework events (no video, a share) mean nothing to this game.

#include "framework/handler_instance.h"

namespace ads {

class BridgeManager_Quorvex : public framework::HandlerInstance<BridgeManager_Quorvex> {
 public:
  // Main thread only, queued by the hub when a network reports the reward earned.
  void MainThreadOnRewardedFinished();
  void OnRewardVideoMiddleClosed();
  void OnNoRewardedVideoAdsFound() {}
  void OnFacebookShare(bool /*signIn*/) {}
  // Only noted: nothing in this game changes with the games service's sign-in.
  void OnSignInEvent(bool isSignIn);
};

}  // namespace ads
