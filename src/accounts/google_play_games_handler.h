#pragma once
// The games service: sign-in, the leaderboard and achievements screens, score and achievement
// reports, and the saved game that mirrors the framework's game data record. It sits on the
// persistent "PluginManager" object; the game reaches it through the hub's forwarding operations.
//
// The service's answers may come from its own thread; each one is handed to the main thread
// through MainThread::Call before it touches the game. Reports made offline or signed out are not
// dropped: the service keeps them in its outbox until the next connected sign-in.

#include <cstdint>
#include <string>

#include "framework/handler_instance.h"
#include "platform/games_sandbox.h"

namespace accounts {

class GooglePlayGamesHandler : public framework::HandlerInstance<GooglePlayGamesHandler> {
 public:
  enum class SignInType { LEADERBOARD = 0, ACHEIVMENTS = 1, CLOUD_DATA = 2, NONE = 3 };
  static constexpr const char* kSavedGameName = "GameName";

  bool isInitialized = false;
  SignInType signInType = SignInType::NONE;
  bool isSignIn = false;
  platform::SavedGameVersion game;
  platform::GamesSandbox* savedGameClient = nullptr;
  // Set in the scene from the deployment: the game's leaderboards and achievements.
  platform::GamesCatalogue catalogue;
  // How the last saved-game exchange went, for the ops inspector; empty before the first.
  std::string lastExchange;

  void Initialize(SignInType type);
  void SignIn(SignInType type);
  // The same for a sign-in the player did not ask for (the title menu's, the start-up's saved-game
  // exchange): after the player cancelled the service's prompt in this run, it is not shown again
  // and the sign-in fails as cancelled.
  void SignInQuietly(SignInType type);
  void OnAuthenticated(bool isSuccess, const std::string& strings);
  void OpenSavedGames(const std::string& filename);
  void OnSavedGameOpened(platform::GamesSandbox::Status status, const platform::SavedGameVersion& metadata);
  void OnSavedGameDataRead(platform::GamesSandbox::Status status, const std::string& data);
  void OnSavedGameWritten(platform::GamesSandbox::Status status, const platform::SavedGameVersion& metadata);
  void ReportScore(const std::string& leaderboardID, int64_t score);
  void ReportProgress(const std::string& achievmentID, double progress);
  void IncrementAchievement(const std::string& achievmentID, int steps);
  void Logout();

 private:
  bool Connected() const;
  void Begin(SignInType type, bool mayAsk);
  // The merge's commit of the record in memory to the open saved game.
  void Commit();
  // The saved-game exchange is over, one way or another: on to the game's first scene.
  void HandOver();
};

}  // namespace accounts
