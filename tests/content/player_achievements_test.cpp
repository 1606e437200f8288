// The games service bound to the game: what a real ride reports to its level's leaderboards when
// it ends (at the finish menu or by leaving it), and which events unlock which achievements, once.
// Offline, so every report is read back from the service's outbox.

#include "content/player_achievements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "accounts/google_play_games_handler.h"
#include "content/bike_tuning.h"
#include "content/ride_scene_fixture.h"
#include "framework/deployment.h"
#include "framework/main_thread.h"
#include "framework/plugin_manager.h"
#include "platform/games_sandbox.h"
#include "ride/game_manager.h"
#include "ride/ride_stats.h"
#include "ride/wheelie.h"

namespace {

using namespace content_test;
using platform::GamesReport;
using platform::GamesReportKind;

class PlayerAchievementsTest : public RideScene {
 protected:
  PlayerAchievementsTest() {
    GameObject* object = GameObject::Create("PluginManager");
    DontDestroyOnLoad(object);
    object->AddComponent<framework::PluginManager>();
    object->AddComponent<framework::MainThread>();
    object->AddComponent<accounts::GooglePlayGamesHandler>()->catalogue = ids().Catalogue();
    object->AddComponent<content::PlayerAchievements>()->ids = ids();
    SceneManager::Register("Menu", 30, [](SceneStages&) {});
    world.Step();
  }
  // The packed deployment's, whatever another test made current.
  static const framework::GamesServiceIds& ids() {
    static const framework::GamesServiceIds packed = framework::Deployment::LoadPacked().GamesService;
    return packed;
  }
  static std::string Achievement(const std::string& event) { return ids().Achievement(event)->id; }

  static std::vector<GamesReport> Outbox() { return platform::GamesSandbox::Get().cloud().outbox(); }
  static std::vector<GamesReport> Of(GamesReportKind kind) {
    std::vector<GamesReport> found;
    for (const GamesReport& r : Outbox()) {
      if (r.kind == kind) found.push_back(r);
    }
    return found;
  }
  static int Unlocks(const std::string& event) {
    const auto reports = Of(GamesReportKind::Progress);
    return static_cast<int>(std::count_if(reports.begin(), reports.end(), [&](const GamesReport& r) {
      return r.id == Achievement(event) && r.percent == 100.0;
    }));
  }
  // Rides on the throttle for `seconds` on a road without traffic.
  void Ride(double seconds) {
    ClearTheRoad();
    world.StepSeconds(seconds);
  }
};

struct LevelCase {
  std::string scene;
  int level;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.scene; }

class RideEnds : public PlayerAchievementsTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(RideEnds, TheRidesDistanceAndNearPassesGoToItsLevelsBoardsOnce) {
  Load({.scene = GetParam().scene});
  const double startedAt = ride::RideStats::Get().distance;
  Ride(3.0);
  ride::RideStats::Get().nearPasses += 2;  // as two near-pass triggers count them
  const double ridden = ride::RideStats::Get().distance - startedAt;
  ASSERT_GT(ridden, 50.0);
  ride::GameManager::inst->EndGame();
  world.Step(3);

  const std::vector<GamesReport> scores = Of(GamesReportKind::Score);
  ASSERT_EQ(scores.size(), 2u);
  EXPECT_EQ(scores[0].id, ids().Leaderboard("distance", GetParam().level));
  // The ride as far as its finish menu, whole units; the bike rolls on a little behind the menu.
  EXPECT_GE(static_cast<double>(scores[0].score), ridden - 5.0);
  EXPECT_LE(static_cast<double>(scores[0].score), ride::RideStats::Get().distance - startedAt);
  EXPECT_EQ(scores[1].id, ids().Leaderboard("nearPasses", GetParam().level));
  EXPECT_EQ(scores[1].score, 2);
  const std::vector<GamesReport> steps = Of(GamesReportKind::Increment);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].id, Achievement("NearPasses100"));
  EXPECT_EQ(steps[0].score, 2);

  // Leaving the finished ride reports nothing more.
  SceneManager::LoadScene("Menu");
  world.Step(3);
  EXPECT_EQ(Of(GamesReportKind::Score).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Levels, RideEnds,
                         ::testing::Values(LevelCase{content::kLevel1, 0}, LevelCase{content::kLevel3, 2}),
                         [](const auto& info) { return info.param.scene; });

TEST_F(PlayerAchievementsTest, ARideLeftFromThePauseMenuIsReportedWhenItsSceneGoes) {
  Load();
  Ride(2.0);
  EXPECT_TRUE(Of(GamesReportKind::Score).empty());
  SceneManager::LoadScene("Menu");
  world.Step(3);
  EXPECT_EQ(Of(GamesReportKind::Score).size(), 2u);
  EXPECT_TRUE(Of(GamesReportKind::Increment).empty());  // no near passes to add
}

struct EventCase {
  const char* name;
  void (*happen)();
  const char* event;
};

void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }

class RideEvents : public PlayerAchievementsTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(RideEvents, UnlockTheirAchievementOnceARun) {
  Load();
  world.Step();
  EXPECT_EQ(Unlocks(GetParam().event), 0);
  GetParam().happen();
  world.Step();
  GetParam().happen();
  world.Step(2);
  EXPECT_EQ(Unlocks(GetParam().event), 1);
  EXPECT_EQ(Of(GamesReportKind::Progress).size(), 1u);  // and nothing else
}

INSTANTIATE_TEST_SUITE_P(
    Events, RideEvents,
    ::testing::Values(EventCase{"NearPass", [] { ride::RideStats::Get().nearPasses++; }, "FirstNearPass"},
                      EventCase{"Revive", [] { ride::RideStats::Get().revives++; }, "Revive"},
                      EventCase{"TenKilometres", [] { ride::RideStats::Get().distance += 5000.0; }, "Ride10km"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerAchievementsTest, OnlyOneWheelieHeldFiveSecondsUnlocksTheWheelie) {
  Load();
  Ride(6.0);
  // Nothing on the road while the wheelies are timed: a vehicle in the way would slow the bike
  // below wheelie speed and end one early, whatever the spawner happened to pick.
  const auto holdFor = [&](double seconds) {
    for (int frame = 0; frame < static_cast<int>(std::lround(seconds * 60.0)); ++frame) ClearTheRoad();
  };
  auto* wheelie = FindObjectOfType<ride::Wheelie>();
  ASSERT_NE(wheelie, nullptr);
  ASSERT_TRUE(wheelie->canWheelie);
  // Two wheelies of three seconds each are not one of five.
  for (int i = 0; i < 2; ++i) {
    wheelie->WheelieInput();
    holdFor(3.0);
    ASSERT_TRUE(Controller()->isWheelie);
    wheelie->WheelieInput();
    world.Step();
  }
  EXPECT_EQ(Unlocks("Wheelie5s"), 0);
  wheelie->WheelieInput();
  holdFor(4.5);
  EXPECT_EQ(Unlocks("Wheelie5s"), 0);
  holdFor(0.7);
  ASSERT_TRUE(Controller()->isWheelie);
  EXPECT_EQ(Unlocks("Wheelie5s"), 1);
}

struct TimedCase {
  const char* name;
  int driveType;
  int lowestClock;
  int unlocks;
};

void PrintTo(const TimedCase& c, std::ostream* os) { *os << c.name; }

class TimedRides : public PlayerAchievementsTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedRides, FinishingWithTheClockNeverBelowFiveUnlocksTheCalmRide) {
  Load({.driveType = GetParam().driveType});
  Ride(1.0);
  ride::GameManager* manager = ride::GameManager::inst.get();
  manager->checkpointTime = GetParam().lowestClock;
  world.Step();
  manager->checkpointTime = 30;  // a checkpoint gave the time back
  world.Step();
  manager->EndGame();
  world.Step(2);
  EXPECT_EQ(Unlocks("TimedRideCalm"), GetParam().unlocks);
}

INSTANTIATE_TEST_SUITE_P(Clocks, TimedRides,
                         ::testing::Values(TimedCase{"NeverBelowFive", 0, 5, 1}, TimedCase{"DownToFour", 0, 4, 0},
                                           TimedCase{"SecondTimedType", 2, 6, 1}, TimedCase{"NoCountdown", 1, 30, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerAchievementsTest, BikesBoughtInTheGarageUnlockTheSecondAndThenEveryBike) {
  const int bikes = static_cast<int>(content::BikeTunings().size());
  ASSERT_GE(bikes, 3);
  PlayerPrefs::SetInt("Bike0", 3);
  world.StepSeconds(1.0);
  EXPECT_EQ(Unlocks("SecondBike"), 0);
  PlayerPrefs::SetInt("Bike2", 3);
  world.StepSeconds(1.0);
  EXPECT_EQ(Unlocks("SecondBike"), 1);
  EXPECT_EQ(Unlocks("EveryBike"), 0);
  for (int n = 0; n < bikes; ++n) PlayerPrefs::SetInt("Bike" + std::to_string(n), 3);
  world.StepSeconds(1.0);
  EXPECT_EQ(Unlocks("SecondBike"), 1);
  EXPECT_EQ(Unlocks("EveryBike"), 1);
}

}  // namespace
