// The traffic templates on their own: each kind cruises forward at its speed, well below the
// bikes', and its obstacle ray passes through every trigger volume (its own and its neighbours')
// to stop on the solid body ahead.

#include "content/traffic_vehicles.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "support/test_world.h"
#include "traffic/traffic_car.h"
#include "traffic/vehicle_lamps.h"

namespace content_test {
namespace {

using namespace engine;
using content::TrafficOptions;
using content::VehicleKind;
using content::VehicleKinds;

class TrafficTemplates : public ::testing::Test {
 protected:
  void SetUp() override {
    // DestroyByDistance measures from the player; the van stands on the ground.
    GameObject::Create("Bike")->tag = "Player";
    GameObject* ground = GameObject::Create("Ground");
    auto* box = ground->AddComponent<BoxCollider>();
    box->SetSize({200.0f, 1.0f, 2000.0f});
    box->SetCenter({0.0f, -0.6f, 900.0f});
  }

  GameObject* Place(const VehicleKind& kind, const Vector3& at, bool active) {
    TrafficOptions options;
    options.isActive = active;
    GameObject* v = content::BuildTrafficVehicle(kind, options);
    v->transform()->SetPosition(at);
    return v;
  }

  testing_support::TestWorld world;
};

TEST_F(TrafficTemplates, EveryKindCruisesForwardOnAClearRoadSlowerThanTheBikes) {
  const auto& kinds = VehicleKinds();
  std::vector<GameObject*> vehicles;
  // Side by side, far enough apart that none sees another.
  for (size_t i = 0; i < kinds.size(); ++i)
    vehicles.push_back(Place(kinds[i], {20.0f * static_cast<float>(i) - 50.0f, 0.1f, 0.0f}, true));
  world.StepSeconds(6.0);
  for (size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE(kinds[i].name);
    auto* car = vehicles[i]->GetComponent<traffic::TrafficCar>();
    const Vector3 v = vehicles[i]->GetComponent<Rigidbody>()->velocity();
    // Nothing ahead: its own volumes did not stop the ray.
    EXPECT_FALSE(car->hitInfo.collider);
    EXPECT_EQ(car->moveSpeed, car->startSpeed);
    EXPECT_GE(v.z, kinds[i].minSpeed * 0.95f);
    EXPECT_LE(v.z, kinds[i].maxSpeed * 1.02f);
    EXPECT_LT(kinds[i].maxSpeed, 100.0f) << "the slowest bike tops 120";
    EXPECT_NEAR(v.x, 0.0f, 0.05f);
    EXPECT_NEAR(vehicles[i]->transform()->position().y, 0.1f, 0.15f)
        << "floats, or stands on its wheels, near its spawn height";
  }
}

TEST_F(TrafficTemplates, TheRayPassesThroughTriggerVolumesToTheBodyAhead) {
  for (const VehicleKind& kind : VehicleKinds()) {
    SCOPED_TRACE(kind.name);
    // Standing still: a leader whose near-pass volume the ray crosses first, and a vehicle in the
    // next lane whose side sensor covers the follower's lane.
    GameObject* follower = Place(kind, {0.0f, 0.1f, 0.0f}, false);
    GameObject* leader = Place(VehicleKinds()[1], {0.0f, 0.1f, kind.length * 0.5f + 14.0f}, false);
    GameObject* beside = Place(VehicleKinds()[0], {3.5f, 0.1f, kind.length * 0.5f + 5.0f}, false);
    world.Step(10);  // past the first obstacle check (every 0.1 s)
    const auto& hit = follower->GetComponent<traffic::TrafficCar>()->hitInfo;
    ASSERT_TRUE(hit.collider);
    EXPECT_EQ(hit.collider->gameObject(), leader);
    EXPECT_FALSE(hit.collider->isTrigger());
    for (GameObject* v : {follower, leader, beside}) Destroy(v);
    world.Step();
  }
}

// Tail lamps read as a driver on the brakes: dim at a cruise, bright while slowing or standing and
// a moment after; at night only, a head lamp beam lights the road ahead.
TEST_F(TrafficTemplates, TailLampsBrightenOnTheBrakesAndHeadLampsLightTheRoadAtNight) {
  for (const bool night : {false, true}) {
    SCOPED_TRACE(night ? "night" : "day");
    TrafficOptions options;
    options.isActive = true;
    options.night = night;
    GameObject* v = content::BuildTrafficVehicle(VehicleKinds()[1], options);
    v->transform()->SetPosition({0.0f, 0.1f, 0.0f});
    EXPECT_EQ(GameObject::Find("Headlight") != nullptr, night);
    auto* lamps = v->GetComponent<traffic::VehicleLamps>();
    ASSERT_NE(lamps, nullptr);
    world.StepSeconds(4.0);
    EXPECT_FALSE(lamps->onTheBrakes()) << "cruising";
    EXPECT_EQ(lamps->tail->color, lamps->driving);
    // Hard on the brakes: the vehicle stops driving and slows under its drag.
    v->GetComponent<traffic::TrafficCar>()->SetEnabled(false);
    world.StepSeconds(0.3);
    EXPECT_TRUE(lamps->onTheBrakes());
    EXPECT_EQ(lamps->tail->color, lamps->braking);
    Destroy(v);
    world.Step();
  }
}

// The indicators blink on the side the vehicle moves to, only while the lane change is under way.
TEST_F(TrafficTemplates, IndicatorsBlinkOnTheSideOfALaneChangeUntilItIsDone) {
  TrafficOptions options;
  options.isActive = true;
  GameObject* v = content::BuildTrafficVehicle(VehicleKinds()[0], options);
  v->transform()->SetPosition({0.0f, 0.1f, 0.0f});
  auto* lamps = v->GetComponent<traffic::VehicleLamps>();
  auto* car = v->GetComponent<traffic::TrafficCar>();
  ASSERT_NE(lamps, nullptr);
  world.StepSeconds(1.0);
  EXPECT_EQ(lamps->indicating(), 0);
  EXPECT_FALSE(lamps->rightIndicators->enabled());
  car->sideMoveTemp = v->transform()->position().x;
  car->moveRight = true;
  int litFrames = 0, frames = 0;
  while (lamps->indicating() != 0 || frames == 0) {
    world.Step();
    ++frames;
    if (lamps->rightIndicators->enabled()) ++litFrames;
    EXPECT_FALSE(lamps->leftIndicators->enabled());
    ASSERT_LT(frames, 600) << "the lane change never ended";
  }
  EXPECT_GT(litFrames, frames / 4) << "lit about half the time";
  EXPECT_LT(litFrames, frames * 3 / 4) << "and dark the other half";
  world.Step();
  EXPECT_FALSE(lamps->rightIndicators->enabled()) << "dark once it is in its lane";
  EXPECT_NEAR(v->transform()->position().x, car->sideMoveTemp + car->sideMoveAmount, 0.3f);
}

}  // namespace
}  // namespace content_test
