#pragma once
// The sandbox games service the games-service handler talks to, in the place of a phone's games
// SDK: sign-in of a local player profile (a dialog that asks once; the acceptance is remembered
// until sign-out), leaderboard and achievements screens as overlay panels showing the service's
// records, score and achievement reports, and saved games in a local "cloud" folder (GamesCloud).
//
// Reports made while nobody is signed in wait in a durable outbox and are delivered, each exactly
// once, at the next sign-in: a player who rides offline keeps their scores.
//
// Answers come after the settings' latency, at the start of a frame on the main thread or from the
// service's own worker thread (games_sandbox.json); callers hand them to the main thread
// themselves. One per engine, made on first use; every call is main thread only.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine_service.h"
#include "platform/ad_event_thread.h"
#include "platform/games_cloud.h"
#include "platform/games_sandbox_settings.h"

namespace platform {

class GamesSandbox : public engine::EngineService {
 public:
  enum class Status { Success, InternalError, AuthenticationError };
  using AuthAnswer = std::function<void(bool success, const std::string& message)>;
  using SlotAnswer = std::function<void(Status status, const SavedGameVersion& metadata)>;
  using ReadAnswer = std::function<void(Status status, const std::string& bytes)>;

  GamesSandbox(GamesSandboxSettings settings, std::filesystem::path dataDir);
  ~GamesSandbox() override;
  GamesSandbox(const GamesSandbox&) = delete;
  GamesSandbox& operator=(const GamesSandbox&) = delete;

  // The running engine's service; without an engine an idle one that never answers.
  static GamesSandbox& Get();

  // The client configuration: the game's leaderboards and achievements.
  void Configure(GamesCatalogue catalogue) { catalogue_ = std::move(catalogue); }
  // Activation of the client, with the service's debug lines on or off.
  void Activate(bool debugLog);
  // `mayAsk` false: a sign-in the player did not ask for, which does not show the prompt again
  // once the player cancelled it in this run.
  void Authenticate(AuthAnswer answer, bool mayAsk = true);
  void SignOut();
  bool authenticated() const { return authenticated_; }

  void ShowLeaderboardUI();
  void ShowAchievementsUI();
  // The screen on show (an overlay panel id), 0 when none.
  int screen() const { return screen_; }

  void ReportScore(const std::string& leaderboard, std::int64_t score);
  void ReportProgress(const std::string& achievement, double percent);
  void IncrementAchievement(const std::string& achievement, int steps);

  void OpenWithAutomaticConflictResolution(const std::string& filename, SlotAnswer answer);
  void ReadBinaryData(const SavedGameVersion& metadata, ReadAnswer answer);
  // Only the data changes: the metadata update is empty.
  void CommitUpdate(const SavedGameVersion& metadata, const std::string& bytes, SlotAnswer answer);

  const GamesCloud& cloud() const { return cloud_; }
  const GamesCatalogue& catalogue() const { return catalogue_; }
  // Returns once every answer handed to the worker thread so far has run.
  void WaitForWorker();

  void BeginFrame() override;
  // Answers still on their way are settled now, so a commit made just before quitting is kept.
  void OnQuit() override;

 private:
  struct Pending {
    double due = 0.0;
    std::function<void()> run;
  };

  // Runs `run` on the main thread once the latency has passed.
  void Later(std::function<void()> run);
  // Hands an answer to the caller on the settings' thread.
  void Hand(std::function<void()> answer);
  void Settle(const std::vector<AuthAnswer>& answers, bool success, const std::string& message);
  void AskPlayer();
  void Keep(GamesReport report);
  void OpenScreen(const std::string& title, std::vector<std::string> lines);
  void Debug(const std::string& text) const;

  GamesSandboxSettings settings_;
  GamesCloud cloud_;
  GamesCatalogue catalogue_;
  bool debugLog_ = false;
  bool authenticated_ = false;
  std::vector<Pending> pending_;
  // Sign-ins waiting for the player's answer to the dialog on screen.
  std::vector<AuthAnswer> asking_;
  int dialog_ = 0;
  bool cancelledThisRun_ = false;
  int screen_ = 0;
  double screenUntil_ = 0.0;
  // Last: it stops first, before anything its answers could reach.
  std::unique_ptr<AdEventThread> worker_;
};

}  // namespace platform
