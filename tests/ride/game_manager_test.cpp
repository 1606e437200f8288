// The ride manager: coins written through at once, the countdown per drive type, under pause and
// after a crash, and what a timed ride does when its countdown runs out.

#include <gtest/gtest.h>

#include <string>

#include "engine/store/pref_store.h"
#include "ride/ride_manager_fixture.h"

namespace ride_manager_test {
namespace {

TEST(GameManagerCreation, PublishesItselfMarksTheFirstRideAndFindsAHub) {
  testing_support::TestWorld world;
  PlayerPrefs::SetInt("Coins", 10);  // a write still waiting for the store's own flush
  auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
  EXPECT_EQ(GameManager::inst.get(), manager);
  EXPECT_EQ(PlayerPrefs::GetInt("ONETIME"), 1);
  EXPECT_FALSE(world.prefs().HasUnsavedChanges());

  // Started on its own, the ride made the persistent hub, and the hub's revive reaches this ride.
  ASSERT_TRUE(framework::PluginManager::Instance);
  EXPECT_EQ(framework::PluginManager::Instance->gameObject()->name, "PluginManager");
  auto* hud = GameObject::Create("Hud1");
  manager->OffWhenLvldone1 = hud;
  hud->SetActive(false);
  framework::PluginManager::Instance->ReviveRide();
  EXPECT_TRUE(hud->activeSelf());

  Destroy(manager->gameObject());
  world.Step();
  EXPECT_FALSE(GameManager::inst);
  framework::PluginManager::Instance->ReviveRide();
  EXPECT_TRUE(world.HasLog("A revive was granted but no ride is waiting for it", LogLevel::Error));
}

struct ScoreCase {
  int coins;
  float speed;
  int score;
  int total;
};

TEST(GameManagerScore, NearPassAddsScoreAndWholeSpeedAndStoresItAtOnce) {
  const ScoreCase cases[] = {
      {1000, 57.9f, 150, 1207},
      {0, 0.0f, 150, 150},
      {20, 199.99f, 150, 369},
  };
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(c.speed);
    RideWorld ride({.coins = c.coins});
    ride.Begin();
    EXPECT_EQ(ride.totalScoreText->text, std::to_string(c.coins));
    ride.bikeBody->SetVelocity({0.0f, 0.0f, c.speed});
    ride.world.Step(5);
    ASSERT_NEAR(ride.bikeController->currentSpeed, c.speed, 0.01f);

    ride.manager->AddScore(c.score);
    EXPECT_EQ(ride.manager->totalScore, c.total);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), c.total);
    EXPECT_EQ(ride.totalScoreText->text, std::to_string(c.total));
    EXPECT_EQ(Sounding(ride.windSound), 1);
  }
}

TEST(GameManagerScore, OverlappingPassesEachPlayTheWhoosh) {
  RideWorld ride({.coins = 0});
  ride.Begin();
  ride.manager->AddScore(150);
  ride.manager->AddScore(150);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 300);
  EXPECT_EQ(Sounding(ride.windSound), 2);
}

struct DriveTypeCase {
  int driveType;
  bool panelShown;
  bool counts;
};

TEST(GameManagerCountdown, RunsAndShowsByDriveType) {
  const DriveTypeCase cases[] = {
      {0, true, true}, {1, false, false}, {2, true, true}, {3, false, false}, {7, false, true},
  };
  for (const DriveTypeCase& c : cases) {
    SCOPED_TRACE(c.driveType);
    RideWorld ride({.driveType = c.driveType});
    ride.Begin();
    EXPECT_EQ(ride.Shown(ride.timeTrialMenu), c.panelShown);
    EXPECT_EQ(ride.timeCountText->text, c.panelShown ? "30 s" : "");

    ride.world.StepSeconds(1.05);
    EXPECT_EQ(ride.manager->checkpointTime, c.counts ? 29 : 30);
    EXPECT_EQ(ride.timeCountText->text, c.counts ? "29 s" : (c.panelShown ? "30 s" : ""));

    // A checkpoint resets the count in every drive type.
    ride.manager->CheckpointTime(20);
    ride.world.StepSeconds(1.0);
    EXPECT_EQ(ride.manager->checkpointTime, c.counts ? 19 : 20);
  }
}

TEST(GameManagerCountdown, WarnsBelowTenUntilACheckpoint) {
  RideWorld ride;
  ride.Begin();
  ride.world.StepSeconds(20.05);
  EXPECT_EQ(ride.timeCountText->text, "10 s");
  EXPECT_EQ(Sounding(ride.timeDownSound), 0);
  ride.world.StepSeconds(1.0);
  EXPECT_EQ(ride.timeCountText->text, "9 s");
  EXPECT_EQ(Sounding(ride.timeDownSound), 1);
  ride.world.StepSeconds(3.0);  // the two-second clip loops on
  EXPECT_EQ(Sounding(ride.timeDownSound), 1);

  ride.manager->CheckpointTime(30);
  EXPECT_EQ(Sounding(ride.timeDownSound), 0);
  EXPECT_EQ(ride.timeCountText->text, "6 s");  // refreshed by the next tick only
  ride.world.StepSeconds(1.0);
  EXPECT_EQ(ride.timeCountText->text, "29 s");
  EXPECT_EQ(Sounding(ride.timeDownSound), 0);
}

// The count runs on behind the finish menu, but its warning stops there and never comes back.
TEST(GameManagerCountdown, FallsSilentOnTheFinishMenu) {
  RideWorld ride;
  ride.Begin();
  ride.world.StepSeconds(22.05);
  ASSERT_EQ(Sounding(ride.timeDownSound), 1);
  ride.crash->Dead();
  ride.manager->SaveMeClose();
  ride.world.StepSeconds(0.5);
  ASSERT_TRUE(ride.Shown(ride.finishMenu));
  EXPECT_EQ(Sounding(ride.timeDownSound), 0);
  ride.world.StepSeconds(3.0);
  EXPECT_EQ(Sounding(ride.timeDownSound), 0);
}

TEST(GameManagerCountdown, StandsStillWhilePaused) {
  RideWorld ride;
  ride.Begin();
  ride.world.StepSeconds(0.5);
  Time::SetTimeScale(0.0f);
  ride.world.StepSeconds(5.0);
  EXPECT_EQ(ride.timeCountText->text, "30 s");
  Time::SetTimeScale(1.0f);
  ride.world.StepSeconds(0.45);
  EXPECT_EQ(ride.timeCountText->text, "30 s");
  ride.world.StepSeconds(0.1);
  EXPECT_EQ(ride.timeCountText->text, "29 s");
}

TEST(GameManagerCountdown, GoesOnWhileTheReviveOfferIsOpen) {
  RideWorld ride;
  ride.Begin();
  ride.world.StepSeconds(0.5);
  ride.crash->Dead();
  ride.world.StepSeconds(2.0);
  EXPECT_TRUE(ride.Shown(ride.saveMe));
  EXPECT_EQ(ride.timeCountText->text, "28 s");
}

// Reaching zero ends a timed ride the rider can see the clock of, while the bike is his; a crashed
// rider keeps the revive offer, and a revive rides on with the count below zero.
struct TimeUpCase {
  const char* what;
  int driveType;
  bool crashFirst;
  bool ends;
};

TEST(GameManagerCountdown, ReachingZeroEndsOnlyARideUnderWayWithAVisibleClock) {
  const TimeUpCase cases[] = {
      {"riding, clock shown", 0, false, true},
      {"riding without traffic, clock shown", 2, false, true},
      {"riding, clock hidden", 7, false, false},
      {"crashed, offer open", 0, true, false},
  };
  for (const TimeUpCase& c : cases) {
    SCOPED_TRACE(c.what);
    RideWorld ride({.driveType = c.driveType, .coins = 40, .checkpointTime = 3});
    GameObject* car = ride.AddTrafficCar({3.0f, 0.75f, 30.0f}, {0.0f, 0.0f, 10.0f});
    ride.Begin();
    ride.bikeBody->SetVelocity({0.0f, 0.0f, 20.0f});
    if (c.crashFirst) {
      ride.world.StepSeconds(1.5);
      ride.crash->Dead();
    }
    ride.world.StepSeconds(3.05 - (c.crashFirst ? 1.5 : 0.0));
    ASSERT_EQ(ride.manager->checkpointTime, 0);

    EXPECT_EQ(ride.Shown(ride.finishMenu), c.ends);
    EXPECT_EQ(ride.hub->levelCompleted, c.ends ? 1 : 0);
    EXPECT_EQ(ride.Shown(ride.saveMe), c.crashFirst);
    EXPECT_EQ(ride.Shown(ride.hud[0]), !c.ends);
    EXPECT_EQ(ride.Crashed(), c.ends || c.crashFirst);
    if (c.ends) {
      EXPECT_EQ(ride.endMenuScore->text, "40");
      EXPECT_TRUE(ride.bikeBody->isKinematic());
      EXPECT_TRUE(car->GetComponent<Rigidbody>()->isKinematic());
      EXPECT_EQ(ride.hub->levelFailed, 0);  // no crash, no level-failed interstitial
    }

    // The count goes on below zero and never ends the ride a second time.
    if (c.crashFirst) ride.hub->ReviveRide();
    ride.world.StepSeconds(2.0);
    EXPECT_EQ(ride.timeCountText->text, "-2 s");
    EXPECT_EQ(ride.manager->checkpointTime, -2);
    EXPECT_EQ(ride.hub->levelCompleted, c.ends ? 1 : 0);
    EXPECT_EQ(ride.Crashed(), c.ends);
  }
}

}  // namespace
}  // namespace ride_manager_test
