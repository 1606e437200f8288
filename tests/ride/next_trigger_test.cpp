// Checkpoints and road segments: the cycle of segments moved to the end of the current one, the
// countdown reset in every drive type, the traffic switched on at the start of the ride, and a
// level without its cycle.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "ride/next_trigger.h"
#include "ride/ride_manager_fixture.h"
#include "ride/road_manager.h"
#include "traffic/traffic_car.h"

namespace ride_manager_test {
namespace {

// Builds a ride whose road is a row of segments and checks what happens when something enters a
// checkpoint. Road lays the segments end to end along z and hands every checkpoint the same cycle
// list, but leaves the start to the test, so fields can still be changed before ride.Begin().
// Tests then either call Enter, which runs the trigger callback directly, or let the physics drive
// the bike through. Results are read from roadIndex, the segment positions, the manager's
// countdown and the cars' isActive flags.
struct Segment {
  GameObject* object = nullptr;
  Transform* road = nullptr;
  NextTrigger* checkpoint = nullptr;
};

// A ride with the scene's RoadManager and road segments of the given lengths, each a road mesh that
// starts at the segment's origin and a checkpoint volume near its end.
class Road {
 public:
  // Must stay the first member: members initialise in declaration order, and the RoadManager below
  // needs the world that ride holds.
  RideWorld ride;
  RoadManager* roadManager = GameObject::Create("RoadManager")->AddComponent<RoadManager>();
  std::vector<Segment> segments;

  explicit Road(const std::vector<float>& lengths, int driveType = 0) : ride({.driveType = driveType}) {
    float z = 0.0f;
    // z is the running sum of lengths, so 100, 150 and 120 put the segment origins at 0, 100 and
    // 250.
    for (float length : lengths) {
      segments.push_back(MakeSegment("Segment" + std::to_string(segments.size()), z, length));
      z += length;
    }
    // Filled in only after all segments exist, because the first checkpoint needs the last segment
    // too. Index i of the list is segments[i], which lets tests compare roadIndex with their own
    // indices.
    std::vector<Ref<GameObject>> themes;
    for (const Segment& s : segments) themes.emplace_back(s.object);
    for (Segment& s : segments) s.checkpoint->AllThemes = themes;
  }

  Segment MakeSegment(const std::string& name, float z, float length) {
    Segment s;
    s.object = GameObject::Create(name);
    s.object->transform()->SetPosition({0.0f, 0.0f, z});
    GameObject* road = GameObject::Create("Road", s.object->transform());
    road->AddComponent<MeshRenderer>()->mesh =
        MeshBuilder().AddBox({30.0f, 0.2f, length}, Place({0.0f, 0.0f, length * 0.5f})).Build();
    s.road = road->transform();
    GameObject* volume = GameObject::Create("Checkpoint", s.object->transform());
    // Five units before the end, so the bike meets the checkpoint while still on the segment: with
    // length 60 the volume is centred at z 55.
    volume->transform()->SetLocalPosition({0.0f, 1.0f, length - 5.0f});
    auto* box = volume->AddComponent<BoxCollider>();
    box->SetSize({30.0f, 4.0f, 1.0f});
    box->SetIsTrigger(true);
    s.checkpoint = volume->AddComponent<NextTrigger>();
    s.checkpoint->root = s.road;
    return s;
  }

  // Needs no physics step and ignores where the bike stands; only the collider passed in matters.
  void Enter(const Segment& s) { s.checkpoint->OnTriggerEnter(ride.bike->GetComponent<BoxCollider>()); }
};

TEST(NextTrigger, SuccessiveCheckpointsMoveSegmentsOneTwoZeroOne) {
  const float lengths[] = {100.0f, 150.0f, 120.0f};
  Road road({lengths[0], lengths[1], lengths[2]});
  road.ride.Begin();

  // The bike rides from segment to segment; each checkpoint puts the next one behind the current.
  const int ridden[] = {0, 1, 2, 0};
  // The segment after the ridden one, wrapping round: riding 2 moves (2 + 1) % 3 = 0.
  const int moved[] = {1, 2, 0, 1};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE("checkpoint " + std::to_string(i + 1));
    const Segment& current = road.segments[ridden[i]];
    // Taken before Enter and from the road's present position, since the current segment may
    // itself have been moved earlier. At the third checkpoint segment 2 stands at 250, so segment
    // 0 must land at 250 + 120 = 370.
    const Vector3 end = current.road->position() + Vector3(0.0f, 0.0f, lengths[ridden[i]]);
    road.Enter(current);
    EXPECT_EQ(road.roadManager->roadIndex, moved[i]);
    EXPECT_EQ(road.segments[moved[i]].object->transform()->position(), end);
  }
  // Laid end to end: 0 at 0, 1 after it (100), 2 after 1 (250), 0 after 2 (370), 1 after 0 (470).
  EXPECT_FLOAT_EQ(road.segments[2].object->transform()->position().z, 250.0f);
  EXPECT_FLOAT_EQ(road.segments[0].object->transform()->position().z, 370.0f);
  // Segment 1 is moved twice: the first checkpoint puts it at 100, where it already stood, and the
  // fourth at 370 + 100 = 470.
  EXPECT_FLOAT_EQ(road.segments[1].object->transform()->position().z, 470.0f);
}

TEST(NextTrigger, OnlyThePlayerPassesACheckpoint) {
  Road road({100.0f, 100.0f});
  road.ride.Begin();
  GameObject* car = GameObject::Create("Car");
  car->tag = "Traffic Car";
  road.segments[0].checkpoint->OnTriggerEnter(car->AddComponent<BoxCollider>());
  // An accepted pass would have raised the index to 1.
  EXPECT_EQ(road.roadManager->roadIndex, 0);
  EXPECT_FLOAT_EQ(road.segments[1].object->transform()->position().z, 100.0f);
}

// Through the physics: the bike driving through the first checkpoint.
TEST(NextTrigger, BikeDrivingThroughTheCheckpointMovesTheNextSegment) {
  Road road({60.0f, 80.0f, 70.0f});
  road.ride.Begin();
  // With the controller off, the velocity set below is left to the physics: 60 units per second
  // for 1.5 seconds covers about 90 units.
  road.ride.bikeController->SetEnabled(false);
  road.ride.bikeBody->SetVelocity({0.0f, 0.0f, 60.0f});
  road.ride.world.StepSeconds(1.5);
  // Stops the test if the bike never got past the first segment, as the checks below would then
  // say nothing about the checkpoint.
  ASSERT_GT(road.ride.bike->transform()->position().z, 60.0f);
  EXPECT_EQ(road.roadManager->roadIndex, 1);
  EXPECT_FLOAT_EQ(road.segments[1].object->transform()->position().z, 60.0f);
}

// timed tells whether the countdown runs in that drive type; the reset itself is expected in both
// kinds.
struct DriveTypeCase {
  int driveType;
  bool timed;
};

TEST(NextTrigger, CheckpointResetsTheCountdownInEveryDriveType) {
  const DriveTypeCase cases[] = {{0, true}, {1, false}, {2, true}, {3, false}};
  for (const DriveTypeCase& c : cases) {
    SCOPED_TRACE("SelectedDriveType " + std::to_string(c.driveType));
    Road road({100.0f, 100.0f}, c.driveType);
    // Differs from both 30 and 27, the values the countdown can hold before the checkpoint, so a
    // reset cannot be mistaken for no change.
    road.segments[0].checkpoint->chechpointTime = 25;
    road.ride.Begin();
    road.ride.world.StepSeconds(3.0);
    // Kept because the untimed types must leave the text as it was, even after the reset.
    const std::string shownBefore = road.ride.timeCountText->text;
    EXPECT_EQ(road.ride.manager->checkpointTime, c.timed ? 27 : 30);

    road.Enter(road.segments[0]);
    EXPECT_EQ(road.ride.manager->checkpointTime, 25);
    road.ride.world.StepSeconds(1.0);
    // One second after the reset a running countdown goes from 25 to 24; a stopped one stays at
    // 25.
    EXPECT_EQ(road.ride.manager->checkpointTime, c.timed ? 24 : 25);
    EXPECT_EQ(road.ride.timeCountText->text, c.timed ? "24 s" : shownBefore);
    EXPECT_EQ(road.ride.Shown(road.ride.timeTrialMenu), c.timed);
  }
}

TEST(NextTrigger, StartUpDetachesVehiclesAndSwitchesOnActiveTrafficAfterStartDelay) {
  Road road({100.0f, 100.0f});
  Segment& s = road.segments[1];
  // The steps below add up to 1.0 and then 2.1 seconds, one on each side of this delay.
  s.checkpoint->startDelay = 2.0f;
  Transform* inside = s.checkpoint->transform();

  // Kinematic and without gravity, so the cars stay where they are placed and only isActive
  // changes.
  auto car = [](const std::string& name, Transform* parent) {
    GameObject* o = GameObject::Create(name, parent);
    auto* body = o->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetIsKinematic(true);
    auto* traffic = o->AddComponent<traffic::TrafficCar>();
    traffic->raycastSpot = o->transform();
    return traffic;
  };
  traffic::TrafficCar* child = car("Child", inside);
  traffic::TrafficCar* grandchild = car("Grandchild", GameObject::Create("Lane", inside)->transform());
  traffic::TrafficCar* hidden = car("Hidden", inside);
  hidden->gameObject()->SetActive(false);
  traffic::TrafficCar* shownLater = car("ShownLater", inside);
  // Hidden at the start but shown before the delay ends, the reverse of HiddenLater. Together they
  // pin down that the choice is made when the delay runs out, not at start-up.
  shownLater->gameObject()->SetActive(false);
  traffic::TrafficCar* hiddenLater = car("HiddenLater", inside);
  traffic::TrafficCar* outside = car("Outside", nullptr);

  GameObject* group = GameObject::Create("Vehicles", inside);
  group->transform()->SetLocalPosition({3.0f, 0.0f, 10.0f});
  traffic::TrafficCar* grouped = car("Grouped", group->transform());
  s.checkpoint->vehicles = group->transform();
  // Segment 1 starts at z 100, its checkpoint is at 95 within it and the group 10 further, so this
  // is (3, 1, 205). Losing its parent must not change it.
  const Vector3 groupAt = group->transform()->position();

  road.ride.Begin();
  EXPECT_EQ(group->transform()->parent(), nullptr);
  EXPECT_EQ(group->transform()->position(), groupAt);

  road.ride.world.StepSeconds(1.0);
  shownLater->gameObject()->SetActive(true);
  hiddenLater->gameObject()->SetActive(false);
  for (auto* c : {child, grandchild, shownLater, grouped}) EXPECT_FALSE(c->isActive) << c->name();

  road.ride.world.StepSeconds(1.1);
  EXPECT_TRUE(child->isActive);
  EXPECT_TRUE(grandchild->isActive);
  EXPECT_TRUE(shownLater->isActive);
  EXPECT_FALSE(hidden->isActive);
  EXPECT_FALSE(hiddenLater->isActive);
  // The group left the checkpoint's hierarchy at start-up, so its car is not among the descendants
  // when the delay ends.
  EXPECT_FALSE(grouped->isActive);
  EXPECT_FALSE(outside->isActive);

  // The detached group stays put when its segment moves on.
  road.Enter(road.segments[0]);
  road.Enter(road.segments[1]);
  EXPECT_EQ(group->transform()->position(), groupAt);
}

TEST(NextTrigger, EmptyCycleIsReportedOnceAndStillResetsTheCountdown) {
  Road road({100.0f});
  road.segments[0].checkpoint->AllThemes.clear();
  road.segments[0].checkpoint->chechpointTime = 20;
  road.ride.Begin();
  road.ride.world.StepSeconds(2.0);

  road.Enter(road.segments[0]);
  // The second entry is what shows that the error is logged once and not per pass.
  road.Enter(road.segments[0]);
  EXPECT_EQ(road.roadManager->roadIndex, 0);
  EXPECT_EQ(road.ride.manager->checkpointTime, 20);
  EXPECT_FLOAT_EQ(road.segments[0].object->transform()->position().z, 0.0f);
  int errors = 0;
  for (const LogLine& line : road.ride.world.logs()) {
    // The condition adds 1 for a matching line and 0 otherwise.
    errors += line.level == LogLevel::Error && line.text.find("AllThemes is empty") != std::string::npos;
  }
  EXPECT_EQ(errors, 1);
}

}  // namespace
}  // namespace ride_manager_test
