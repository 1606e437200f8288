#pragma once
// The games service: sign-in, leaderboards, achievements and the saved game. Its sandbox service
// arrives with the accounts side of the framework; until then the player is never signed in and
// every request is answered by a debug line only.

#include <cstdint>
#include <string>

#include "framework/handler_instance.h"

namespace accounts {

class GooglePlayGamesHandler : public framework::HandlerInstance<GooglePlayGamesHandler> {
 public:
  enum class SignInType { LEADERBOARD = 0, ACHEIVMENTS = 1, CLOUD_DATA = 2, NONE = 3 };

  bool isInitialized = false;
  SignInType signInType = SignInType::NONE;
  bool isSignIn = false;

  void SignIn(SignInType type);
  void Logout();
  void ReportProgress(const std::string& id, double progress);
  void ReportScore(const std::string& id, int64_t score);
};

}  // namespace accounts
