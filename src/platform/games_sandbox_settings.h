#pragma once
// How the sandbox games service behaves, from "games_sandbox.json" in the data folder:
//
//   {"signIn": "player", "failureMessage": "Network error", "playerName": "Rider",
//    "latencyMs": 250, "thread": "main", "savedGame": "ok", "screenSeconds": 2}
//
// signIn: "player" asks with a dialog until accepted (a headless run's viewer accepts; after a
// cancel, sign-ins the player did not ask for do not ask again in that run), "accept" accepts
// without asking, "cancel" and "fail" end every sign-in as the player cancelling or as the
// service failing with failureMessage. thread: "main" answers at the start of a frame, "worker"
// on the service's own thread. savedGame: "ok", "open-fails", "read-fails" or "commit-fails".
// screenSeconds: how long a headless run leaves a leaderboard or achievements screen up.
// A missing file gives the defaults; a damaged one, or a value out of range or of an unknown word,
// the default for it and one error line.

#include <filesystem>
#include <string>

#include "engine/serial/json_record.h"

namespace platform {

struct GamesSandboxSettings {
  static constexpr const char* kFileName = "games_sandbox.json";

  std::string signIn = "player";
  std::string failureMessage = "Network error";
  std::string playerName = "Rider";
  double latencyMs = 250.0;
  std::string thread = "main";
  std::string savedGame = "ok";
  double screenSeconds = 2.0;
  HT_RECORD(signIn, failureMessage, playerName, latencyMs, thread, savedGame, screenSeconds)

  static GamesSandboxSettings Load(const std::filesystem::path& dataDir);
};

}  // namespace platform
