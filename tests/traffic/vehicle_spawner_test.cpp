// The traffic spawner: drive types without traffic, the lane and template rotation, the spawn
// interval against the bike's speed, the pause that a crash sets, and keeping ahead of the bike.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/store/player_prefs.h"
#include "ride/bike_controller.h"
#include "ride/ride_stats.h"
#include "support/test_world.h"
#include "traffic/vehicle_spawner.h"

namespace {

using namespace engine;
using traffic::VehicleSpawner;

// What one spawn produced: which template, at which lane marker (found by its x).
struct Spawn {
  int vehicle = -1;
  // Stays -1 until ResolveLines matches the vehicle to a marker.
  int line = -1;
  float time = 0.0f;
};

// A ride reduced to a bike tagged "Player" and a spawner with `lines` markers (children, 4 units
// apart along x, each turned a little differently) and `templates` vehicle templates. Each Build
// starts a fresh world, so the cases of a table do not meet.
class SpawnerTest : public ::testing::Test {
 protected:
  std::unique_ptr<testing_support::TestWorld> world;
  GameObject* bike = nullptr;
  ride::BikeController* bikeController = nullptr;
  VehicleSpawner* spawner = nullptr;
  std::vector<Spawn> spawns;

  // Can be called repeatedly within one test. The drive type is stored before the spawner exists,
  // so the spawner finds it in place whenever it reads it.
  void Build(int lines, int templates, int driveType = 0) {
    spawns.clear();
    cars.clear();
    // Without this the old world would still be alive while make_unique constructs the new one,
    // because the assignment frees it only afterwards.
    world.reset();
    world = std::make_unique<testing_support::TestWorld>();
    ride::RideStats::Reset();
    PlayerPrefs::SetInt("SelectedDriveType", driveType);
    bike = GameObject::Create("Bike");
    bike->tag = "Player";
    // Held still so the test decides the speed the spawner reads.
    bikeController = bike->AddComponent<ride::BikeController>();
    bikeController->SetEnabled(false);

    GameObject* root = GameObject::Create("VehicleSpawner");
    root->transform()->SetPosition({0.0f, 0.5f, 0.0f});
    spawner = root->AddComponent<VehicleSpawner>();
    for (int i = 0; i < lines; ++i) {
      GameObject* marker = GameObject::Create("Line" + std::to_string(i), root->transform());
      marker->transform()->SetLocalPosition({LineX(i), 0.0f, 0.0f});
      // Marker i is turned by 10 * i degrees, so a vehicle's rotation shows which marker it was
      // copied from.
      marker->transform()->SetLocalRotation(Quaternion(Vector3(0.0f, glm::radians(10.0f * i), 0.0f)));
      spawner->Lines.emplace_back(marker->transform());
    }
    for (int v = 0; v < templates; ++v) {
      // Each call appends to both `spawns` and `cars`, which keeps the two lists index for index
      // in step. The lane is unknown here, since the spawner can place the car only after this
      // returns it.
      spawner->vehicles.push_back([this, v] {
        spawns.push_back({v, -1, Time::time()});
        GameObject* car = GameObject::Create("Vehicle" + std::to_string(v));
        car->tag = "Traffic Car";
        cars.push_back(car);
        return car;
      });
    }
  }

  static float LineX(int i) { return -6.0f + 4.0f * static_cast<float>(i); }

  // Runs until `count` vehicles exist (or a minute passes) and fills in their lanes.
  void RunUntilSpawned(size_t count) {
    // Running out of time is not reported here, so a caller that indexes the results has to check
    // their number itself.
    world->StepUntil([&] { return spawns.size() >= count; }, 60 * 60);
    ResolveLines();
  }

  // Matches on x alone: markers stand 4 apart (-6, -2, 2, 6), far more than the tolerance, and
  // their z changes as the spawner follows the bike. A vehicle already destroyed is skipped and
  // keeps the lane it had, so calling this again is harmless.
  void ResolveLines() {
    for (size_t i = 0; i < spawns.size(); ++i) {
      if (!cars[i]) continue;
      const float x = cars[i]->transform()->position().x;
      for (size_t m = 0; m < spawner->Lines.size(); ++m) {
        if (std::abs(spawner->Lines[m]->position().x - x) < 1e-3f) spawns[i].line = static_cast<int>(m);
      }
    }
  }

  // Meaningful only after ResolveLines; an unmatched spawn shows up as -1.
  std::vector<int> Lines() const {
    std::vector<int> out;
    for (const Spawn& s : spawns) out.push_back(s.line);
    return out;
  }
  std::vector<int> Vehicles() const {
    std::vector<int> out;
    for (const Spawn& s : spawns) out.push_back(s.vehicle);
    return out;
  }

  // Parallel to `spawns`. Refs, so that ResolveLines can tell a destroyed vehicle from a living
  // one.
  std::vector<Ref<GameObject>> cars;
};

TEST_F(SpawnerTest, DriveTypesTwoAndThreeHaveNoSpawnerAndNoTraffic) {
  struct Case {
    int driveType;
    bool traffic;
  };
  for (const Case c : {Case{0, true}, Case{1, true}, Case{2, false}, Case{3, false}}) {
    SCOPED_TRACE("drive type " + std::to_string(c.driveType));
    Build(4, 2, c.driveType);
    // One frame is enough for the spawner to remove itself under drive types 2 and 3.
    world->Step();
    EXPECT_EQ(FindObjectOfType<VehicleSpawner>() != nullptr, c.traffic);
    world->StepSeconds(10.0);
    EXPECT_EQ(!spawns.empty(), c.traffic);
    EXPECT_EQ(ride::RideStats::Get().vehiclesSpawned, static_cast<int>(spawns.size()));
  }
}

// Both numbers advance before they are used, so a rotation begins at 1 and comes to 0 last. Lanes
// wrap one short of the marker count: 4 markers give 1, 2, 0 and never 3, and 2 markers leave only
// lane 0. A single marker is still used. Templates wrap at their full count.
TEST_F(SpawnerTest, LanesAndTemplatesRotateLeavingTheLastMarkerOut) {
  struct Case {
    int lines;
    int templates;
    std::vector<int> lanes;
    std::vector<int> vehicles;
  };
  const Case cases[] = {
      {4, 3, {1, 2, 0, 1, 2, 0, 1}, {1, 2, 0, 1, 2, 0, 1}},
      {2, 3, {0, 0, 0, 0, 0, 0, 0}, {1, 2, 0, 1, 2, 0, 1}},
      {1, 2, {0, 0, 0, 0, 0, 0, 0}, {1, 0, 1, 0, 1, 0, 1}},
      {3, 1, {1, 0, 1, 0, 1, 0, 1}, {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.lines) + " markers, " + std::to_string(c.templates) + " templates");
    Build(c.lines, c.templates);
    // Seven spawns cover two full turns of three and the start of another. The run stops at the
    // seventh, so whole lists can be compared.
    world->StepUntil([&] { return spawns.size() >= 7; }, 60 * 60);
    ResolveLines();
    EXPECT_EQ(Lines(), c.lanes);
    EXPECT_EQ(Vehicles(), c.vehicles);
  }
}

TEST_F(SpawnerTest, VehicleTakesTheMarkersPlaceAndRotationButNotItsParent) {
  Build(4, 1);
  RunUntilSpawned(2);
  ASSERT_GE(cars.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    Transform* line = spawner->Lines[static_cast<size_t>(spawns[i].line)].get();
    Transform* car = cars[i]->transform();
    EXPECT_EQ(car->parent(), nullptr);
    // The bike stands still, so the markers are still where they were when the vehicles were
    // placed.
    EXPECT_NEAR(glm::distance(car->position(), line->position()), 0.0f, 1e-3f);
    // A quaternion and its negative are the same rotation, hence the absolute value.
    EXPECT_NEAR(std::abs(glm::dot(car->rotation(), line->rotation())), 1.0f, 1e-5f);
  }
  EXPECT_NE(spawns[0].line, spawns[1].line);
}

TEST_F(SpawnerTest, IntervalShrinksWithTheBikesSpeed) {
  struct Case {
    float speed;
    float low;
    float high;
  };
  Build(4, 1);
  // Gives the spawner time to find the bike's controller, whose speed the interval depends on.
  world->Step(2);
  ASSERT_EQ(spawner->bikeController.get(), bikeController);
  // At 200 the two bounds meet and each draw must be 1 s. Above that the lower bound falls, to 0.5
  // at 250 and 0 at 300, while the upper one stays at 1.
  for (const Case c : {Case{0.0f, 1.0f, 3.0f}, Case{200.0f, 1.0f, 1.0f}, Case{250.0f, 0.5f, 1.0f},
                       Case{300.0f, 0.0f, 1.0f}}) {
    SCOPED_TRACE("speed " + std::to_string(c.speed));
    bikeController->currentSpeed = c.speed;
    Random::InitState(7);
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 2000; ++i) {
      const float t = spawner->NextSpawnInterval();
      lowest = std::min(lowest, t);
      highest = std::max(highest, t);
    }
    // Every draw inside the bounds, and the draws spread over all of them.
    EXPECT_GE(lowest, c.low - 1e-5f);
    EXPECT_LE(highest, c.high + 1e-5f);
    // The extremes must come within 1% of the range of each bound: at speed 0, below 1.02 and
    // above 2.98. The 1e-5 keeps the strict comparison passable at 200, where the range has no
    // width.
    EXPECT_LT(lowest, c.low + 0.01f * (c.high - c.low) + 1e-5f);
    EXPECT_GT(highest, c.high - 0.01f * (c.high - c.low) - 1e-5f);
  }
}

TEST_F(SpawnerTest, SpawnsFollowTheDrawnIntervals) {
  struct Case {
    float speed;
    float low;
    float high;
  };
  for (const Case c : {Case{0.0f, 1.0f, 3.0f}, Case{250.0f, 0.5f, 1.0f}}) {
    SCOPED_TRACE("speed " + std::to_string(c.speed));
    Build(4, 1);
    // Set before the first frame, so that no interval is drawn at another speed.
    bikeController->currentSpeed = c.speed;
    // Twenty spawns up to 3 s apart can take about a minute, so the limit here is two.
    world->StepUntil([&] { return spawns.size() >= 20; }, 60 * 60 * 2);
    ASSERT_EQ(spawns.size(), 20u);
    // Each gap is a drawn interval, give or take the frame it ends in.
    for (size_t i = 1; i < spawns.size(); ++i) {
      const float gap = spawns[i].time - spawns[i - 1].time;
      EXPECT_GE(gap, c.low - 1e-4f) << "gap " << i;
      EXPECT_LE(gap, c.high + 1.0f / 60.0f + 1e-4f) << "gap " << i;
    }
  }
}

TEST_F(SpawnerTest, PausedSpawnerCreatesNothingAndThenCarriesOnWithTheRotation) {
  Build(4, 3);
  RunUntilSpawned(2);
  spawner->isActive = false;
  // Five times the longest interval at standstill, so a spawner that was merely slow would be
  // noticed.
  world->StepSeconds(15.0);
  EXPECT_EQ(spawns.size(), 2u);
  EXPECT_EQ(spawner->lineNumber, 2);
  EXPECT_EQ(spawner->vehicleNumber, 2);

  spawner->isActive = true;
  RunUntilSpawned(4);
  // The last two entries continue from lane 2 and template 2. A rotation that restarted would give
  // 1, 2 again, and one that kept turning during the pause could land elsewhere.
  EXPECT_EQ(Lines(), (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(Vehicles(), (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(ride::RideStats::Get().vehiclesSpawned, 4);
}

TEST_F(SpawnerTest, KeepsItsDistanceAheadOfThePlayerAlongTheRoad) {
  Build(4, 1);
  spawner->transform()->SetPosition({2.0f, 0.5f, -40.0f});
  world->Step(2);
  // Only z follows the bike, 1000 ahead of it: the initial -40 is replaced, while x and y stay the
  // spawner's own.
  EXPECT_EQ(spawner->transform()->position(), Vector3(2.0f, 0.5f, 1000.0f));
  bike->transform()->SetPosition({5.0f, 3.0f, 250.0f});
  world->Step();
  EXPECT_EQ(spawner->transform()->position(), Vector3(2.0f, 0.5f, 1250.0f));
  // Markers are children of the spawner, so they move along with it.
  EXPECT_FLOAT_EQ(spawner->Lines[0]->position().z, 1250.0f);
}

TEST_F(SpawnerTest, WithoutMarkersOrTemplatesItSaysSoAndSpawnsNothing) {
  struct Case {
    int lines;
    int templates;
  };
  // Either list being empty is enough to stop spawning, so each case leaves the other one filled.
  for (const Case c : {Case{0, 2}, Case{3, 0}}) {
    SCOPED_TRACE(std::to_string(c.lines) + " markers, " + std::to_string(c.templates) + " templates");
    Build(c.lines, c.templates);
    world->StepSeconds(10.0);
    EXPECT_TRUE(spawns.empty());
    EXPECT_TRUE(world->HasLog("VehicleSpawner: needs at least one lane marker and one template", LogLevel::Error));
  }
}

}  // namespace
