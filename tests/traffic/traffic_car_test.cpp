// The traffic car: driving only while switched on, easing off behind an obstacle on its ray, the
// one lane change and its limits, the side sensors, and vanishing on contact with other traffic.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collision.h"
#include "traffic/traffic_fixture.h"

namespace traffic_test {
namespace {

using TrafficCarDrive = TrafficTest;

struct DriveCase {
  const char* name;
  bool isActive;
  bool obstacle;
};

TEST_F(TrafficCarDrive, DrivesOnlyWhileActiveButAlwaysWatchesTheRay) {
  const DriveCase cases[] = {
      {"parked, blocked", false, true},
      {"parked, clear", false, false},
      {"driving, clear", true, false},
  };
  for (const DriveCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestWorld world;
    TestCar car = MakeCar({0.0f, 0.75f, 0.0f}, {.isActive = c.isActive});
    if (c.obstacle) Ahead(car, 12.0f);
    world.StepSeconds(2.0);

    EXPECT_FLOAT_EQ(car.car->startSpeed, 40.0f);
    const float z = car.root->transform()->position().z;
    if (c.isActive) {
      EXPECT_GT(z, 10.0f);
    } else {
      EXPECT_FLOAT_EQ(z, 0.0f);
      EXPECT_FLOAT_EQ(car.body->velocity().z, 0.0f);
    }
    EXPECT_NEAR(car.car->moveSpeed, c.obstacle ? 12.0f : 40.0f, 1e-3f);
    EXPECT_NEAR(car.body->drag(), c.obstacle ? 3.0f : 1.0f, 1e-3f);
  }
}

TEST_F(TrafficCarDrive, ObstacleAtTwelveConvergesThenClearRaySnapsBack) {
  testing_support::TestWorld world;
  TestCar car = MakeCar({0.0f, 0.75f, 0.0f});
  GameObject* obstacle = Ahead(car, 12.0f);
  // The first check comes one frame after creation; each one moves a sixth of the way at 60 Hz.
  world.Step(2);
  EXPECT_FLOAT_EQ(car.car->moveSpeed, 40.0f + (12.0f - 40.0f) / 6.0f);
  EXPECT_FLOAT_EQ(car.body->drag(), 3.0f / 6.0f);

  std::vector<float> speeds;
  for (int i = 0; i < 120; ++i) {
    world.Step();
    speeds.push_back(car.car->moveSpeed);
  }
  for (size_t i = 1; i < speeds.size(); ++i) EXPECT_LE(speeds[i], speeds[i - 1]);
  EXPECT_NEAR(car.car->moveSpeed, 12.0f, 1e-3f);
  EXPECT_NEAR(car.body->drag(), 3.0f, 1e-3f);

  Destroy(obstacle);
  world.Step(2);
  EXPECT_FLOAT_EQ(car.car->moveSpeed, 40.0f);
  const float drag = car.body->drag();
  EXPECT_LT(drag, 3.0f);
  EXPECT_GT(drag, 2.0f);  // eases, does not jump
  world.StepSeconds(2.0);
  EXPECT_NEAR(car.body->drag(), 1.0f, 1e-3f);
  EXPECT_FLOAT_EQ(car.car->moveSpeed, 40.0f);
}

struct RayCase {
  const char* name;
  bool trigger;
  bool raysHitTriggers;
  bool slows;
};

// Near-pass volumes and side sensors of the vehicle ahead are triggers: the ray must pass them.
TEST_F(TrafficCarDrive, RayStopsOnSolidsButNotOnTriggerVolumes) {
  const RayCase cases[] = {
      {"solid ahead", false, false, true},
      {"trigger ahead", true, false, false},
      {"trigger ahead, rays set to hit triggers", true, true, true},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::TestWorld world;
    Physics::SetQueriesHitTriggers(c.raysHitTriggers);
    TestCar car = MakeCar({0.0f, 0.75f, 0.0f});
    Ahead(car, 12.0f, c.trigger);
    world.StepSeconds(1.0);
    EXPECT_EQ(car.car->moveSpeed < 39.0f, c.slows);
  }
}

struct UpdateCase {
  float raycastUpdate;
  double seconds;
  int checks;
};

TEST_F(TrafficCarDrive, RaycastUpdateSpacesTheChecks) {
  const UpdateCase cases[] = {
      {0.0f, 1.0, 59},   // every frame after the first
      {0.5f, 1.25, 2},   // at 0.5 s and 1.0 s
      {0.3f, 1.0, 3},
  };
  for (const UpdateCase& c : cases) {
    SCOPED_TRACE("raycastUpdate " + std::to_string(c.raycastUpdate));
    testing_support::TestWorld world;
    TestCar car = MakeCar({0.0f, 0.75f, 0.0f}, {.raycastUpdate = c.raycastUpdate});
    Ahead(car, 12.0f);
    int checks = 0;
    float last = car.body->drag();
    const int frames = static_cast<int>(c.seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) {
      world.Step();
      if (car.body->drag() != last) ++checks;
      last = car.body->drag();
    }
    EXPECT_EQ(checks, c.checks);
  }
}

using TrafficCarLaneChange = TrafficTest;

struct ChoiceCase {
  bool canRight;
  bool canLeft;
  int roll;
  int direction;  // +1 right, -1 left, 0 none
};

TEST_F(TrafficCarLaneChange, ChoosesBySideFreedomAndRoll) {
  const ChoiceCase cases[] = {
      {true, true, 0, +1},   {true, true, 1, -1},   // the roll picks the preferred side
      {true, false, 0, +1},  {true, false, 1, +1},  // only the right is free
      {false, true, 0, -1},  {false, true, 1, -1},  // only the left is free
      {false, false, 0, 0},  {false, false, 1, 0},  // boxed in: no move, ever
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE("canRight " + std::to_string(c.canRight) + " canLeft " + std::to_string(c.canLeft) + " roll " +
                 std::to_string(c.roll));
    testing_support::TestWorld world;
    Random::InitState(SeedForRoll(c.roll));
    TestCar car = MakeCar({3.0f, 0.75f, 0.0f}, {.isActive = true, .force = 0.0f, .sideMovingRandomize = 0.5f});
    world.Step();
    car.car->canRight = c.canRight;
    car.car->canLeft = c.canLeft;
    world.StepSeconds(0.6);
    EXPECT_EQ(car.car->randomValue, c.roll);
    EXPECT_EQ(car.car->moveRight, c.direction > 0);
    EXPECT_EQ(car.car->moveLeft, c.direction < 0);

    // The decision is made once: freeing both sides later changes nothing.
    car.car->canRight = car.car->canLeft = true;
    world.StepSeconds(2.0);
    const float x = car.root->transform()->position().x;
    if (c.direction == 0) {
      EXPECT_FLOAT_EQ(x, 3.0f);
    } else {
      EXPECT_FLOAT_EQ(car.car->sideMoveTemp, 3.0f);
      EXPECT_NEAR(x, 3.0f + 10.0f * c.direction, 10.0f * kFrame);
    }
  }
}

TEST_F(TrafficCarLaneChange, RollIsOneAboutTwoTimesInSeven) {
  testing_support::TestWorld world;
  int ones = 0;
  const int cars = 400;
  Random::InitState(7);
  std::vector<TestCar> fleet;
  for (int i = 0; i < cars; ++i) {
    fleet.push_back(MakeCar({0.0f, 0.75f, 20.0f * i}, {.force = 0.0f, .sideMovingRandomize = 0.1f}));
  }
  world.StepSeconds(0.3);
  for (const TestCar& c : fleet) ones += c.car->randomValue;
  EXPECT_NEAR(ones / static_cast<double>(cars), 0.4 / 1.4, 0.07);
}

struct LimitCase {
  float startX;
  bool right;
  float stopFrom;  // the move ends at the first position at or past this
};

TEST_F(TrafficCarLaneChange, StopsAtTheTargetOrAtSeventeenWhicheverComesFirst) {
  const LimitCase cases[] = {
      {16.0f, true, 17.0f},
      {-16.0f, false, -17.0f},
      {0.0f, true, 10.0f},
      {0.0f, false, -10.0f},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.startX) + (c.right ? " right" : " left"));
    testing_support::TestWorld world;
    TestCar car = MakeCar({c.startX, 0.75f, 0.0f}, {.isActive = true, .force = 0.0f, .sideMovingRandomize = 0.2f});
    world.Step();
    // Only one side free, so the roll does not matter.
    car.car->canRight = c.right;
    car.car->canLeft = !c.right;
    const float step = 10.0f * kFrame;
    auto expectStopped = [&] {
      const float x = car.root->transform()->position().x;
      if (c.right) {
        EXPECT_GE(x, c.stopFrom);
        EXPECT_LT(x, c.stopFrom + step + 1e-4f);
      } else {
        EXPECT_LE(x, c.stopFrom);
        EXPECT_GT(x, c.stopFrom - step - 1e-4f);
      }
    };
    world.StepSeconds(2.5);
    expectStopped();

    // Pushed back short of where it stopped, it resumes the move and stops there again.
    car.root->transform()->SetPosition({c.startX, 0.75f, 0.0f});
    world.Step();
    EXPECT_NE(car.root->transform()->position().x, c.startX);
    world.StepSeconds(2.5);
    expectStopped();
  }
}

TEST_F(TrafficCarLaneChange, ParkedCarKeepsItsDecisionUntilSwitchedOn) {
  testing_support::TestWorld world;
  TestCar car = MakeCar({0.0f, 0.75f, 0.0f}, {.force = 0.0f, .sideMovingRandomize = 0.2f});
  world.Step();
  car.car->canLeft = false;
  world.StepSeconds(1.0);
  EXPECT_TRUE(car.car->moveRight);
  EXPECT_FLOAT_EQ(car.root->transform()->position().x, 0.0f);

  car.car->isActive = true;
  world.StepSeconds(0.5);
  EXPECT_NEAR(car.root->transform()->position().x, 5.0f, 10.0f * kFrame);
}

using TrafficCarSensors = TrafficTest;

struct SensorCase {
  const char* tag;
  bool rightSide;
  bool blocks;
};

TEST_F(TrafficCarSensors, SideSensorsMarkTheNeighbouringLane) {
  const SensorCase cases[] = {
      {"Traffic Car", true, true}, {"Road", true, true},    {"Player", true, false},
      {"Traffic Car", false, true}, {"Road", false, false}, {"Player", false, false},
  };
  for (const SensorCase& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + (c.rightSide ? " on the right" : " on the left"));
    testing_support::TestWorld world;
    TestCar car = MakeCar({0.0f, 0.75f, 0.0f}, {.force = 0.0f, .sideMovingRandomize = 100.0f});
    // Its own flanks inside both sensors do not count.
    world.Step(3);
    EXPECT_TRUE(car.car->canRight);
    EXPECT_TRUE(car.car->canLeft);

    const float side = c.rightSide ? 3.0f : -3.0f;
    GameObject* other = Box("Other", {side, 0.75f, 0.0f}, {1.0f, 1.0f, 1.0f}, c.tag);
    world.Step(3);
    EXPECT_EQ(c.rightSide ? car.car->canRight : car.car->canLeft, !c.blocks);
    EXPECT_TRUE(c.rightSide ? car.car->canLeft : car.car->canRight);

    other->transform()->SetPosition({side * 10.0f, 0.75f, 0.0f});
    world.Step(3);
    EXPECT_TRUE(car.car->canRight);
    EXPECT_TRUE(car.car->canLeft);
  }
}

using TrafficCarContact = TrafficTest;

// Counts the contacts its object gets, to show the contact did happen when nothing vanishes.
class Touches : public Component {
 public:
  int count = 0;
  void OnCollisionEnter(const Collision& /*collision*/) override { ++count; }
};

struct ContactCase {
  const char* tag;
  bool otherIsTraffic;
  bool vanishes;
};

TEST_F(TrafficCarContact, VanishesOnlyWhenTouchingOtherTraffic) {
  const ContactCase cases[] = {
      {"Traffic Car", true, true},
      {"Player", false, false},
      {"Road", false, false},
  };
  for (const ContactCase& c : cases) {
    SCOPED_TRACE(c.tag);
    testing_support::TestWorld world;
    TestCar car = MakeCar({0.0f, 0.75f, 0.0f});
    Ref<GameObject> self = car.root;
    Ref<GameObject> other;
    // One unit of road between the car's nose and the other's back.
    if (c.otherIsTraffic) {
      other = MakeCar({0.0f, 0.75f, 5.0f}).root;
    } else {
      GameObject* box = Box(c.tag, {0.0f, 0.75f, 4.0f}, {4.0f, 1.5f, 2.0f}, c.tag);
      if (std::string(c.tag) == "Player") box->AddComponent<Rigidbody>()->SetUseGravity(false);
      other = box;
    }
    Touches* touches = car.root->AddComponent<Touches>();
    world.Step();
    car.body->SetVelocity({0.0f, 0.0f, 10.0f});
    world.StepSeconds(1.0);
    EXPECT_EQ(!self, c.vanishes);
    EXPECT_EQ(!other, c.vanishes);  // both vehicles of a contact go
    if (!c.vanishes) {
      EXPECT_GE(touches->count, 1);
    }
  }
}

}  // namespace
}  // namespace traffic_test
