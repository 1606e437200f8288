/*
 * Looks up the deployment's leaderboards and achievements by linear search, where the first match
 * wins, and copies both lists in order into the service's catalogue.
 */
#include "framework/games_service_ids.h"

namespace framework {

platform::GamesCatalogue GamesServiceIds::Catalogue() const {
  platform::GamesCatalogue catalogue;
  for (const GamesLeaderboardIds& board : Leaderboards) catalogue.leaderboards.push_back({board.id, board.title});
  for (const GamesAchievementIds& a : Achievements) catalogue.achievements.push_back({a.id, a.title, a.steps});
  return catalogue;
}

std::string GamesServiceIds::Leaderboard(const std::string& measure, int level) const {
  for (const GamesLeaderboardIds& board : Leaderboards) {
    if (board.measure == measure && board.level == level) return board.id;
  }
  return "";
}

// The pointer leads into the Achievements vector, so it holds only while that vector is unchanged;
// null means no achievement has this event.
const GamesAchievementIds* GamesServiceIds::Achievement(const std::string& event) const {
  for (const GamesAchievementIds& a : Achievements) {
    if (a.event == event) return &a;
  }
  return nullptr;
}

}  // namespace framework
