// Traffic in the real ride levels: the spawner keeps vehicles coming from far ahead in the drive
// types with traffic, only the traffic placed in the segments rides in the others, and riding the
// lane line past the opening traffic pays near-pass coins in every drive type. A vehicle with the
// bike resting on its back drives on.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/traffic_vehicles.h"
#include "engine/physics/box_collider.h"
#include "engine/ui/text.h"
#include "ride/input_system.h"
#include "ride/ride_stats.h"
#include "ride/score_trigger.h"
#include "ride_scene_fixture.h"
#include "traffic/traffic_car.h"
#include "traffic/vehicle_spawner.h"

namespace content_test {
namespace {

TEST_F(RideScene, TrafficComesFromFarAheadOnlyInTheDriveTypesWithTraffic) {
  struct Case {
    int driveType;
    bool traffic;  // spawned; placed traffic rides in every drive type
  };
  for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, false}}) {
    SCOPED_TRACE(c.driveType);
    Load({.driveType = c.driveType});
    const int spawnedBefore = ride::RideStats::Get().vehiclesSpawned;
    float farthestAhead = -1.0f;
    int seen = 0;
    for (int frame = 0; frame < 8 * 60; ++frame) {
      world.Step();
      for (GameObject* v : GameObject::FindGameObjectsWithTag("Traffic Car")) {
        ++seen;
        farthestAhead = std::max(farthestAhead, v->transform()->position().z - BikeAt().z);
      }
    }
    EXPECT_EQ(FindObjectOfType<traffic::VehicleSpawner>() != nullptr, c.traffic);
    EXPECT_GT(seen, 0);
    const int spawned = ride::RideStats::Get().vehiclesSpawned - spawnedBefore;
    if (c.traffic) {
      EXPECT_GT(farthestAhead, 500.0f) << "spawned at the far end of the view";
      EXPECT_GT(spawned, 2);
    } else {
      EXPECT_EQ(spawned, 0);
    }
    EXPECT_TRUE(Controller()->enabled()) << "the bike on the middle line met nothing";
  }
}

TEST_F(RideScene, RidingTheLaneLinePastTheOpeningTrafficPaysNearPassesInEveryDriveType) {
  for (int driveType : {0, 1, 2, 3}) {
    SCOPED_TRACE(driveType);
    Load({.driveType = driveType, .coins = 0});
    ASSERT_FALSE(FindObjectsOfType<ride::ScoreTrigger>().empty());
    world.StepSeconds(5.0);
    ASSERT_TRUE(Controller()->enabled());
    int entered = 0;
    for (auto* volume : FindObjectsOfType<ride::ScoreTrigger>()) entered += volume->entered;
    EXPECT_GE(entered, 2) << "the two vehicles either side of the middle line";
    // Each pass pays 150 and the speed, and the HUD shows it.
    EXPECT_GE(PlayerPrefs::GetInt("Coins", 0), entered * (150 + 43));
    EXPECT_EQ(ui::Find<ui::Text>("TotalScore")->text, std::to_string(PlayerPrefs::GetInt("Coins", 0)));
  }
}

// The bike nose to tail with a vehicle standing in its lane, braking or on the throttle: the
// touch is no crash, so the vehicle drives off at its own pace instead of being pushed along.
TEST_F(RideScene, AVehicleWithTheBikeRestingOnItsBackDrivesOff) {
  struct Case {
    const char* kind;
    bool braking;
  };
  for (const Case c : {Case{"Bus", true}, Case{"Bus", false}, Case{"Sedan", true}, Case{"Sedan", false}}) {
    SCOPED_TRACE(std::string(c.kind) + (c.braking ? " braking" : " on the throttle"));
    Load();
    ClearTheRoad();
    const auto& kinds = content::VehicleKinds();
    const auto kind =
        std::find_if(kinds.begin(), kinds.end(), [&](const content::VehicleKind& k) { return k.name == c.kind; });
    ASSERT_NE(kind, kinds.end());
    GameObject* vehicle = content::BuildTrafficVehicle(*kind, {});
    const float bikeNose = Bike()->GetComponent<BoxCollider>()->bounds().max().z;
    vehicle->transform()->SetPosition({BikeAt().x, 0.1f, bikeNose + kind->length * 0.5f + 0.01f});
    Bike()->GetComponent<Rigidbody>()->SetVelocity(Vec3::zero);
    FindObjectOfType<ride::InputSystem>()->Brake(c.braking);
    world.StepSeconds(6.0);
    EXPECT_TRUE(Controller()->enabled()) << "a touch, not a crash";
    EXPECT_TRUE(vehicle->GetComponent<traffic::TrafficCar>()->enabled());
    EXPECT_GT(vehicle->GetComponent<Rigidbody>()->velocity().z, kind->minSpeed * 0.85f);
  }
}

}  // namespace
}  // namespace content_test
