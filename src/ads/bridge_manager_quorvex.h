#pragma once
// The framework's way back into the game: rewards earned, videos closed early, sign-in changes.
// The rewarded outcomes arrive with the ad mediation; a sign-in change means nothing to this game.

#include "framework/handler_instance.h"

namespace ads {

class BridgeManager_Quorvex : public framework::HandlerInstance<BridgeManager_Quorvex> {
 public:
  void OnSignInEvent(bool /*isSignIn*/) {}
};

}  // namespace ads
