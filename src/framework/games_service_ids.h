#pragma once
// The games service's leaderboards and achievements as the deployment names them: identifiers in
// the service's own form, the titles its screens show, and what in the game each one stands for.
// Identifiers are handed to the service only, never written to a log.

#include <string>
#include <vector>

#include "engine/serial/json_record.h"
#include "platform/games_cloud.h"

namespace framework {

struct GamesLeaderboardIds {
  std::string id;
  std::string title;
  std::string measure;  // "distance" (whole units of one ride) or "nearPasses" (of one ride)
  int level = 0;        // the ride's level index
  HT_RECORD(id, title, measure, level)
};

struct GamesAchievementIds {
  std::string id;
  std::string title;
  std::string event;  // what unlocks it; see PlayerAchievements
  int steps = 0;      // above 0: incremental, unlocked at this many steps
  HT_RECORD(id, title, event, steps)
};

struct GamesServiceIds {
  std::vector<GamesLeaderboardIds> Leaderboards;
  std::vector<GamesAchievementIds> Achievements;
  HT_RECORD(Leaderboards, Achievements)

  // What the service's console would list for this game.
  platform::GamesCatalogue Catalogue() const;
  // Empty when the deployment has none.
  std::string Leaderboard(const std::string& measure, int level) const;
  const GamesAchievementIds* Achievement(const std::string& event) const;
};

}  // namespace framework
