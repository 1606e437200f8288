// The ride manager: coins written through at once, the countdown per drive type, under pause and
// after a crash, and what a timed ride does when its countdown runs out.

#include <gtest/gtest.h>

#include <string>

#include "engine/input/input_service.h"
#include "engine/input/scripted_input.h"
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
      // The balance stops at the top rather than wrapping round to a debt.
      {2147483000, 57.9f, 1500, 2147483647},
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

// Reaching zero ends a timed ride the rider can see the clock of: a ride under way stops where it
// is with its traffic and spawner, and a crashed one loses its revive offer, or the revive already
// on its way, to the finish menu. The count runs on below zero and never ends a ride twice.
struct TimeUpCase {
  const char* what;
  int driveType;
  enum { Riding, OfferOpen, ReviveOnItsWay } before;
  bool ends;
};

TEST(GameManagerCountdown, ReachingZeroEndsARideWithAVisibleClockWhateverItsState) {
  const TimeUpCase cases[] = {
      {"riding, clock shown", 0, TimeUpCase::Riding, true},
      {"riding without traffic, clock shown", 2, TimeUpCase::Riding, true},
      {"riding, clock hidden", 7, TimeUpCase::Riding, false},
      {"crashed, offer open", 0, TimeUpCase::OfferOpen, true},
      {"crashed, revive on its way", 0, TimeUpCase::ReviveOnItsWay, true},
  };
  for (const TimeUpCase& c : cases) {
    SCOPED_TRACE(c.what);
    RideWorld ride({.driveType = c.driveType, .coins = 40, .checkpointTime = 3});
    GameObject* car = ride.AddTrafficCar({3.0f, 0.75f, 30.0f}, {0.0f, 0.0f, 10.0f});
    std::vector<Ref<GameObject>> spawned;
    // Gone at the start of the ride without traffic.
    Ref<traffic::VehicleSpawner> spawner = AddSpawner(spawned);
    ride.Begin();
    ride.bikeBody->SetVelocity({0.0f, 0.0f, 20.0f});
    const bool crashed = c.before != TimeUpCase::Riding;
    if (crashed) {
      ride.world.StepSeconds(1.5);
      ride.crash->Dead();
    }
    if (c.before == TimeUpCase::ReviveOnItsWay) {
      // Granted a moment before zero: the respawn would end just after it.
      ASSERT_TRUE(ride.world.StepUntil([&] { return ride.manager->checkpointTime == 1; }));
      ride.world.StepSeconds(0.95);
      ride.hub->ReviveRide();
    }
    ASSERT_TRUE(ride.world.StepUntil([&] { return ride.manager->checkpointTime == 0; }, 400));
    ride.world.StepSeconds(0.2);

    EXPECT_EQ(ride.Shown(ride.finishMenu), c.ends);
    EXPECT_EQ(ride.hub->levelCompleted, c.ends ? 1 : 0);
    EXPECT_EQ(ride.hub->levelFailed, crashed ? 1 : 0);  // a clock running out is no crash
    EXPECT_FALSE(ride.Shown(ride.saveMe));
    EXPECT_EQ(ride.Shown(ride.hud[0]), !c.ends);
    EXPECT_EQ(ride.Crashed(), c.ends);
    EXPECT_EQ(spawner && spawner->isActive, !c.ends);
    if (c.ends) {
      EXPECT_EQ(ride.endMenuScore->text, "40");
      EXPECT_TRUE(ride.bikeBody->isKinematic());
      EXPECT_TRUE(car->GetComponent<Rigidbody>()->isKinematic());
      // Nothing comes out of the spawner behind the finish menu.
      const size_t atTheEnd = spawned.size();
      ride.world.StepSeconds(8.0);
      EXPECT_EQ(spawned.size(), atTheEnd);
    }

    // A reward that arrives now revives nothing; the count goes on below zero.
    if (c.ends) ride.hub->ReviveRide();
    ride.world.StepSeconds(2.0);
    EXPECT_LT(ride.manager->checkpointTime, -1);
    EXPECT_EQ(ride.timeCountText->text, std::to_string(ride.manager->checkpointTime) + " s");
    EXPECT_EQ(ride.hub->levelCompleted, c.ends ? 1 : 0);
    EXPECT_EQ(ride.Crashed(), c.ends);
    EXPECT_EQ(ride.Shown(ride.hud[0]), !c.ends);
  }
}

// A checkpoint shows what it added under a timed countdown, for a moment; the count turns to its
// warning colour in the last ten seconds.
TEST(GameManagerCountdown, ACheckpointShowsTheSecondsItAddedOnAVisibleClock) {
  for (int driveType : {0, 1}) {
    SCOPED_TRACE(driveType);
    RideWorld ride({.driveType = driveType});
    const Color normal(0.9f, 0.6f, 0.1f, 1.0f);
    ride.timeCountText->color = normal;
    ride.Begin();
    EXPECT_FALSE(ride.Shown(ride.timeBonusText->gameObject()));
    ride.world.StepSeconds(21.05);
    ride.manager->CheckpointTime(30);
    EXPECT_EQ(ride.Shown(ride.timeBonusText->gameObject()), driveType == 0);
    if (driveType == 1) continue;
    EXPECT_EQ(ride.timeBonusText->text, "+21 s");
    ride.world.StepSeconds(1.4);
    EXPECT_TRUE(ride.Shown(ride.timeBonusText->gameObject()));
    ride.world.StepSeconds(0.2);
    EXPECT_FALSE(ride.Shown(ride.timeBonusText->gameObject()));

    // No gain, no pop: a checkpoint that sets what is left.
    ride.manager->CheckpointTime(ride.manager->checkpointTime);
    EXPECT_FALSE(ride.Shown(ride.timeBonusText->gameObject()));

    EXPECT_EQ(ride.timeCountText->color, normal);
    ASSERT_TRUE(ride.world.StepUntil([&] { return ride.timeCountText->text == "10 s"; }, 30 * 60));
    EXPECT_EQ(ride.timeCountText->color, normal);
    ride.world.StepSeconds(1.0);
    EXPECT_EQ(ride.timeCountText->color, ride.manager->timeWarningColor);
    ride.manager->CheckpointTime(30);
    ride.world.StepSeconds(1.0);
    EXPECT_EQ(ride.timeCountText->color, normal);
  }
}

// Escape never opens the pause panel over the revive offer or the finish menu: there is no ride to
// resume there, and pausing would ask for another interstitial.
TEST(GameManagerPause, EscapePausesOnlyARideUnderWay) {
  struct Case {
    const char* what;
    bool pauses;
    int levelFailed;  // before Escape
  };
  const Case cases[] = {
      {"riding", true, 0},
      {"crashed, offer open", false, 1},
      {"revived", true, 1},
      {"declined, finish menu", false, 1},
      {"out of time, finish menu", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RideWorld ride({.checkpointTime = 2});
    PauseMenu* pause = ride.AddPauseMenu();
    ride.Begin();
    const std::string what = c.what;
    if (what != "riding" && what != "out of time, finish menu") ride.crash->Dead();
    if (what == "revived") ride.hub->ReviveRide();
    if (what == "declined, finish menu") ride.manager->SaveMeClose();
    if (what == "out of time, finish menu") {
      ASSERT_TRUE(ride.world.StepUntil([&] { return ride.Shown(ride.finishMenu); }, 200));
    } else {
      ride.world.StepSeconds(0.2);
    }
    ASSERT_EQ(ride.hub->levelFailed, c.levelFailed);

    auto& script = *InputService::Get().sourceAs<ScriptedInput>();
    script.TapKey(KeyCode::Escape);
    ride.world.Step();
    EXPECT_EQ(pause->pauseMenu->activeSelf(), c.pauses);
    EXPECT_EQ(Time::timeScale(), c.pauses ? 0.0f : 1.0f);
    EXPECT_EQ(ride.hub->levelFailed, c.levelFailed + (c.pauses ? 1 : 0));
    Time::SetTimeScale(1.0f);
  }
}

}  // namespace
}  // namespace ride_manager_test
