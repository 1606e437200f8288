#include "accounts/google_play_games_handler.h"

#include "engine/core/log.h"

namespace accounts {

void GooglePlayGamesHandler::SignIn(SignInType type) {
  signInType = type;
  engine::Log::Debug("Games service sign-in asked for; no games service yet");
}

void GooglePlayGamesHandler::Logout() { isSignIn = false; }

void GooglePlayGamesHandler::ReportProgress(const std::string& id, double progress) {
  engine::Log::Debug("Achievement " + id + " at " + std::to_string(progress) + " kept for no games service yet");
}

void GooglePlayGamesHandler::ReportScore(const std::string& id, int64_t score) {
  engine::Log::Debug("Score " + std::to_string(score) + " for " + id + " kept for no games service yet");
}

}  // namespace accounts
