#include "accounts/facebook_handler_quorvex.h"

#include "engine/core/log.h"

namespace accounts {

void FacebookHandler_Quorvex::Initialize() { engine::Log::Info("FacebookHandler_Quorvex Initialize"); }

void FacebookHandler_Quorvex::Login(SignIn type) {
  signIn = type;
  engine::Log::Debug("Social login asked for; no social network yet");
}

}  // namespace accounts
