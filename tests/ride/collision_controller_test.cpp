// The crash and what follows it: the impact threshold, the frozen ride with its revive offer, the
// revive after a rewarded video and the ride ending when the offer is declined, and what a crash
// does to the traffic: the spawner paused and resumed, the hit vehicle's drive switched off.

#include <gtest/gtest.h>

#include <string>

#include "engine/overlay/overlay.h"
#include "engine/text/text_mesh.h"
#include "ride/ride_manager_fixture.h"
#include "ride/ride_stats.h"
#include "traffic/traffic_car.h"
#include "traffic/vehicle_spawner.h"

namespace ride_manager_test {
namespace {

struct ContactCase {
  const char* tag;
  float speed;
  bool crashes;
  bool sounds;
};

TEST(CollisionControllerContact, CrashesOnlyAboveDeadVelocityOnRoadAndTraffic) {
  const ContactCase cases[] = {
      {"Road", 30.0f, false, true},         // exactly deadVelocity
      {"Road", 30.01f, true, true},         // just above
      {"Traffic Car", 30.0f, false, true},  // a touch, not a crash
      {"Traffic Car", 30.01f, true, true},  // just above
      {"Untagged", 100.0f, false, false},   // scenery is ignored
  };

  for (const ContactCase& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.speed));
    RideWorld ride;
    GameObject* other = GameObject::Create("Other");
    other->tag = c.tag;
    ride.Begin();
    ride.Touch(other, c.speed);
    EXPECT_EQ(ride.Crashed(), c.crashes);
    EXPECT_EQ(ride.Shown(ride.saveMe), c.crashes);
    EXPECT_EQ(ride.hub->levelFailed, c.crashes ? 1 : 0);
    EXPECT_EQ(Sounding(ride.collisionSound), c.sounds ? 1 : 0);
  }
}

struct ImpactCase {
  const char* tag;
  float speed;
  bool crashes;
};

TEST(CollisionControllerContact, RealImpactsAgainstRoadEdgeAndTraffic) {
  const ImpactCase cases[] = {
      {"Road", 40.0f, true},
      {"Road", 20.0f, false},
      {"Traffic Car", 40.0f, true},
      {"Traffic Car", 20.0f, false},
  };
  for (const ImpactCase& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.speed));
    RideWorld ride;
    if (std::string(c.tag) == "Road") {
      ride.AddRoadEdge(3.0f);
    } else {
      ride.AddTrafficCar({3.0f, 0.75f, 0.0f});
    }
    ride.Begin();
    ride.bikeBody->SetVelocity({c.speed, 0.0f, 0.0f});
    ride.world.StepSeconds(0.5);
    EXPECT_EQ(ride.Crashed(), c.crashes);
    EXPECT_EQ(ride.hub->levelFailed, c.crashes ? 1 : 0);
    EXPECT_GE(Sounding(ride.collisionSound), 1);
  }
}

TEST(CollisionControllerRevive, CrashIntoTrafficThenReviveRidesOnFromTheMiddleOfTheRoad) {
  RideWorld ride({.coins = 300, .fxVolume = 0.7f, .bikeAt = {2.5f, 0.43f, 0.0f}});
  GameObject* hit = ride.AddTrafficCar({2.5f, 0.75f, 40.0f});
  GameObject* passing = ride.AddTrafficCar({-3.0f, 0.75f, 60.0f}, {0.0f, 0.0f, 10.0f});
  GameObject* behind = ride.AddTrafficCar({-3.0f, 0.75f, -30.0f}, {0.0f, 0.0f, 5.0f});
  ride.Begin();
  EXPECT_FLOAT_EQ(ride.EngineVolume(), 0.4f);
  ride.bikeBody->SetVelocity({0.0f, 0.0f, 60.0f});
  ASSERT_TRUE(ride.world.StepUntil([&] { return ride.Crashed(); }, 120));

  // Crashed: overlay, offer, rider thrown, bike and all traffic frozen, engine silent.
  EXPECT_TRUE(ride.Shown(ride.healthImage));
  EXPECT_TRUE(ride.Shown(ride.saveMe));
  EXPECT_TRUE(ride.rider->GetBool("Dead"));
  EXPECT_TRUE(ride.bikeBody->isKinematic());
  EXPECT_FLOAT_EQ(ride.EngineVolume(), 0.0f);
  EXPECT_EQ(Sounding(ride.deadSound), 1);
  EXPECT_EQ(ride.hub->levelFailed, 1);
  for (GameObject* car : {hit, passing, behind}) EXPECT_TRUE(car->GetComponent<Rigidbody>()->isKinematic());
  EXPECT_EQ(ride.crash->trafficVehicles.size(), 3u);
  const Vector3 crashedAt = ride.bike->transform()->position();
  const Vector3 passingAt = passing->transform()->position();
  passing->GetComponent<Rigidbody>()->AddForce({0.0f, 0.0f, 1.0e6f});
  ride.world.StepSeconds(1.0);
  EXPECT_EQ(ride.bike->transform()->position(), crashedAt);
  EXPECT_EQ(passing->transform()->position(), passingAt);

  // The watch button: an offline hub has no video, says so, and the offer stays open.
  ride.manager->SaveMeFun();
  EXPECT_EQ(ride.hub->rewarded, (std::vector<RewardType_Quorvex>{RewardType_Quorvex::WatchToResume}));
  EXPECT_EQ(Overlay::Get().currentToast(), "Network Not Available");
  ride.world.StepSeconds(1.0);
  EXPECT_TRUE(ride.Shown(ride.saveMe));
  EXPECT_TRUE(ride.Crashed());

  // Traffic removed while the bike lies on the road is skipped on the revive.
  Destroy(behind);
  ride.bikeController->speedFactor = 500.0f;
  ride.world.Step();

  // The framework grants the finished WatchToResume video.
  ride.hub->ReviveRide();
  EXPECT_FALSE(ride.Shown(ride.saveMe));
  EXPECT_FALSE(ride.Shown(ride.controls));
  ride.world.StepSeconds(0.05);
  EXPECT_TRUE(ride.Crashed());
  ride.world.StepSeconds(0.07);

  EXPECT_FALSE(ride.Crashed());
  EXPECT_TRUE(ride.Shown(ride.controls));
  for (GameObject* hud : ride.hud) EXPECT_TRUE(ride.Shown(hud));
  const Vector3 revivedAt = ride.bike->transform()->position();
  EXPECT_EQ(revivedAt.x, 0.0f);
  EXPECT_EQ(revivedAt.z, crashedAt.z);
  EXPECT_FALSE(ride.Shown(ride.healthImage));
  EXPECT_FALSE(ride.rider->GetBool("Dead"));
  EXPECT_FLOAT_EQ(ride.EngineVolume(), 0.7f - 0.3f);
  EXPECT_EQ(ride.bikeController->speedFactor, 0.0f);
  EXPECT_FALSE(ride.bikeBody->isKinematic());
  EXPECT_FALSE(ride.Shown(ride.finishMenu));
  for (GameObject* car : {hit, passing}) EXPECT_FALSE(car->GetComponent<Rigidbody>()->isKinematic());

  // Traffic moves again, and so does the bike.
  passing->GetComponent<Rigidbody>()->AddForce({0.0f, 0.0f, 1.0e6f});
  ride.bikeBody->SetVelocity({0.0f, 0.0f, 30.0f});
  ride.world.StepSeconds(0.5);
  EXPECT_GT(passing->transform()->position().z, passingAt.z + 1.0f);
  EXPECT_GT(ride.bike->transform()->position().z, crashedAt.z + 10.0f);
  EXPECT_EQ(ride.hub->levelFailed, 1);
  EXPECT_EQ(ride.hub->levelCompleted, 0);
}

TEST(CollisionControllerRevive, DecliningEndsTheRideAtTheFinishMenuAfterRespawnTime) {
  RideWorld ride({.coins = 1207});
  ride.Begin();
  ride.crash->Dead();
  ride.manager->SaveMeClose();
  EXPECT_FALSE(ride.Shown(ride.saveMe));
  EXPECT_FALSE(ride.Shown(ride.controls));
  ride.world.StepSeconds(0.05);
  EXPECT_FALSE(ride.Shown(ride.finishMenu));
  EXPECT_EQ(ride.hub->levelCompleted, 0);

  ride.world.StepSeconds(0.07);
  EXPECT_TRUE(ride.Shown(ride.finishMenu));
  EXPECT_EQ(ride.endMenuScore->text, "1207");
  EXPECT_FALSE(ride.Shown(ride.healthImage));
  for (GameObject* hud : ride.hud) EXPECT_FALSE(ride.Shown(hud));
  EXPECT_TRUE(ride.Shown(ride.controls));
  EXPECT_EQ(ride.hub->levelFailed, 1);
  EXPECT_EQ(ride.hub->levelCompleted, 1);
  EXPECT_TRUE(ride.Crashed());
  EXPECT_TRUE(ride.bikeBody->isKinematic());
}

// The on-screen controls come back with a revive only to a rider who uses them; a keyboard rider
// keeps them hidden, also where the HUD group the revive shows is the controls' own object.
TEST(CollisionControllerRevive, OnScreenControlsComeBackOnlyWithoutTheKeyboard) {
  for (bool keyboard : {false, true}) {
    SCOPED_TRACE(keyboard ? "keyboard" : "on-screen controls");
    RideWorld ride;
    ride.manager->OffWhenLvldone2 = ride.controls;
    ride.input->useKeyboard = keyboard;
    ride.Begin();
    ride.input->UpdateSettings();
    ASSERT_EQ(ride.Shown(ride.controls), !keyboard);
    ride.crash->Dead();
    ride.hub->ReviveRide();
    ride.world.StepSeconds(0.2);
    ASSERT_FALSE(ride.Crashed());
    EXPECT_EQ(ride.Shown(ride.controls), !keyboard);
    EXPECT_TRUE(ride.Shown(ride.hud[0]));
    EXPECT_TRUE(ride.Shown(ride.hud[2]));
  }
}

// Declining twice (the close button, then a clock running out) ends the ride once.
TEST(CollisionControllerRevive, TheFinishMenuComesOnceAndNoRevivesFollowIt) {
  RideWorld ride({.driveType = 1});
  ride.Begin();
  ride.crash->Dead();
  ride.manager->SaveMeClose();
  ride.manager->SaveMeClose();
  ride.world.StepSeconds(0.3);
  EXPECT_EQ(ride.hub->levelCompleted, 1);
  ride.hub->ReviveRide();
  ride.world.StepSeconds(0.3);
  EXPECT_TRUE(ride.Crashed());
  EXPECT_TRUE(ride.Shown(ride.finishMenu));
  for (GameObject* hud : ride.hud) EXPECT_FALSE(ride.Shown(hud));
}

TEST(CollisionControllerScore, NearPassTextAppearsAtTheScoreAnchor) {
  RideWorld ride;
  Transform* anchor = GameObject::Create("ScoreAnchor", ride.bike->transform())->transform();
  anchor->SetLocalPosition({0.0f, 1.5f, 0.5f});
  ride.crash->scorePosition = anchor;
  ride.crash->scorePrefab = [] {
    GameObject* popup = GameObject::Create("ScorePopup");
    GameObject::Create("Label", popup->transform())->AddComponent<TextMesh>();
    return popup;
  };
  ride.Begin();
  ride.crash->SpawnScorePrefab(150);
  GameObject* popup = GameObject::Find("ScorePopup");
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->GetComponentInChildren<TextMesh>()->text, "150 +");
  EXPECT_EQ(popup->transform()->position(), anchor->position());
  EXPECT_EQ(popup->transform()->parent(), nullptr);
}

traffic::TrafficCar* AddDrive(GameObject* car) {
  auto* drive = car->AddComponent<traffic::TrafficCar>();
  drive->raycastSpot = GameObject::Create("RaycastSpot", car->transform())->transform();
  drive->raycastSpot->SetLocalPosition({0.0f, 0.0f, 2.5f});
  return drive;
}

TEST(CollisionControllerTraffic, CrashPausesTheSpawnerUntilTheEndOfTheRevive) {
  RideStats::Reset();
  RideWorld ride;
  std::vector<Ref<GameObject>> spawned;
  traffic::VehicleSpawner* spawner = AddSpawner(spawned);
  ride.Begin();
  EXPECT_EQ(ride.crash->vehicleSpawner.get(), spawner);
  ride.world.StepSeconds(8.0);
  EXPECT_FALSE(spawned.empty());

  ride.crash->Dead();
  EXPECT_FALSE(spawner->isActive);
  EXPECT_EQ(RideStats::Get().crashes, 1);
  const size_t beforeCrash = spawned.size();
  ride.world.StepSeconds(8.0);
  EXPECT_EQ(spawned.size(), beforeCrash);

  ride.hub->ReviveRide();
  ride.world.StepSeconds(0.05);
  EXPECT_FALSE(spawner->isActive);
  ride.world.StepSeconds(0.07);
  EXPECT_TRUE(spawner->isActive);
  ride.world.StepSeconds(8.0);
  EXPECT_GT(spawned.size(), beforeCrash);
  EXPECT_EQ(RideStats::Get().vehiclesSpawned, static_cast<int>(spawned.size()));

  // Every crash counts, even one on top of another.
  ride.crash->Dead();
  ride.crash->Dead();
  EXPECT_EQ(RideStats::Get().crashes, 3);
}

TEST(CollisionControllerTraffic, RideWithoutTrafficCrashesAndRevivesWithoutASpawner) {
  RideWorld ride({.driveType = 2});
  std::vector<Ref<GameObject>> spawned;
  AddSpawner(spawned);
  ride.Begin();
  ride.world.Step();
  EXPECT_FALSE(ride.crash->vehicleSpawner);
  ride.crash->Dead();
  ride.hub->ReviveRide();
  ride.world.StepSeconds(0.2);
  EXPECT_FALSE(ride.Crashed());
  EXPECT_TRUE(spawned.empty());
}

TEST(CollisionControllerTraffic, OnlyTheVehicleCrashedIntoStopsDriving) {
  struct Case {
    float speed;
    bool onChildCollider;  // the contact reports a part of the vehicle, not its root
  };
  for (const Case c : {Case{5.0f, false}, Case{30.0f, true}, Case{30.01f, false}, Case{80.0f, true}}) {
    SCOPED_TRACE("at " + std::to_string(c.speed));
    RideWorld ride;
    GameObject* hit = ride.AddTrafficCar({3.0f, 0.75f, 10.0f});
    traffic::TrafficCar* hitDrive = AddDrive(hit);
    traffic::TrafficCar* otherDrive = AddDrive(ride.AddTrafficCar({-3.0f, 0.75f, 10.0f}));
    GameObject* part = GameObject::Create("Cab", hit->transform());
    part->tag = "Traffic Car";
    ride.Begin();
    ride.Touch(c.onChildCollider ? part : hit, c.speed);
    EXPECT_EQ(hitDrive->enabled(), c.speed <= 30.0f);
    EXPECT_TRUE(otherDrive->enabled());
    EXPECT_EQ(ride.Crashed(), c.speed > 30.0f);
    EXPECT_EQ(Sounding(ride.collisionSound), 1);
  }
}

// A vehicle the bike crashed into has its drive, and so its contact handling, switched off: when
// another vehicle then runs into it, only the other one vanishes and the crashed-into one stays on
// the road.
TEST(CollisionControllerTraffic, VehicleRunningIntoACrashedIntoOneVanishesAlone) {
  RideWorld ride;
  Ref<GameObject> touched = ride.AddTrafficCar({3.0f, 0.75f, 20.0f});
  AddDrive(touched.get());
  // One unit of road between them: it gets there before its ray has it braking.
  Ref<GameObject> runner = ride.AddTrafficCar({3.0f, 0.75f, 15.0f});
  AddDrive(runner.get());
  ride.Begin();
  ride.Touch(touched.get(), 40.0f);
  // Revived: the traffic the crash froze moves again.
  ride.hub->ReviveRide();
  ride.world.StepSeconds(0.2);
  ASSERT_FALSE(ride.Crashed());
  runner->GetComponent<Rigidbody>()->SetVelocity({0.0f, 0.0f, 15.0f});
  ride.world.StepSeconds(2.0);
  EXPECT_FALSE(runner);
  EXPECT_TRUE(touched);
}

}  // namespace
}  // namespace ride_manager_test
