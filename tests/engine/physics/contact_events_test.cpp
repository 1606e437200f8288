// Which pairs of colliders collide or trigger, who hears about it, the impact speed they report,
// and exits when a collider leaves the world.

#include <gtest/gtest.h>

#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "physics_scene.h"
#include "support/test_world.h"

using namespace engine;
using physics_test::Events;
using physics_test::Kind;
using physics_test::MakeBox;
using Lines = std::vector<std::string>;

namespace {

struct PairCase {
  const char* name;
  Kind a, b;
  const char* expected;  // "Collision", "Trigger" or "" for no events
};

class PairTest : public ::testing::TestWithParam<PairCase> {
 protected:
  testing_support::TestWorld world;
};

TEST_P(PairTest, BothSidesHearEnterAndExit) {
  const PairCase& c = GetParam();
  GameObject* a = MakeBox("A", c.a, {-5, 0, 0});
  GameObject* b = MakeBox("B", c.b, {0, 0, 0});
  world.Step();
  a->transform()->SetPosition({-0.5f, 0, 0});  // half a unit into B
  world.Step();
  a->transform()->SetPosition({-5, 0, 0});
  world.Step();

  // The table holds just the prefix, so "Trigger" becomes "TriggerEnter:B" and "TriggerExit:B" in
  // A's log, and the same with A in B's. An empty prefix demands empty logs on both sides.
  const std::string kind = c.expected;
  const Lines forA = kind.empty() ? Lines{} : Lines{kind + "Enter:B", kind + "Exit:B"};
  const Lines forB = kind.empty() ? Lines{} : Lines{kind + "Enter:A", kind + "Exit:A"};
  EXPECT_EQ(Events(a).lines, forA);
  EXPECT_EQ(Events(b).lines, forB);
}

// Two rules produce the table. Two solid boxes collide when at least one body is dynamic, so
// kinematic against static is silent. If either box is a trigger, a body on one side is enough,
// kinematic included; a static trigger against a static box or another static trigger stays silent
// because neither side has a body.
INSTANTIATE_TEST_SUITE_P(
    Pairs, PairTest,
    ::testing::Values(PairCase{"DynamicDynamic", Kind::Dynamic, Kind::Dynamic, "Collision"},
                      PairCase{"DynamicKinematic", Kind::Dynamic, Kind::Kinematic, "Collision"},
                      PairCase{"DynamicStatic", Kind::Dynamic, Kind::Static, "Collision"},
                      PairCase{"KinematicKinematic", Kind::Kinematic, Kind::Kinematic, ""},
                      PairCase{"KinematicStatic", Kind::Kinematic, Kind::Static, ""},
                      PairCase{"StaticStatic", Kind::Static, Kind::Static, ""},
                      PairCase{"DynamicTriggerStatic", Kind::DynamicTrigger, Kind::Static, "Trigger"},
                      PairCase{"DynamicStaticTrigger", Kind::Dynamic, Kind::StaticTrigger, "Trigger"},
                      PairCase{"KinematicStaticTrigger", Kind::Kinematic, Kind::StaticTrigger, "Trigger"},
                      PairCase{"KinematicTriggerKinematic", Kind::KinematicTrigger, Kind::Kinematic, "Trigger"},
                      PairCase{"TriggerTrigger", Kind::DynamicTrigger, Kind::KinematicTrigger, "Trigger"},
                      PairCase{"StaticTriggerStatic", Kind::StaticTrigger, Kind::Static, ""},
                      PairCase{"StaticTriggerStaticTrigger", Kind::StaticTrigger, Kind::StaticTrigger, ""}),
    [](const auto& info) { return std::string(info.param.name); });

class ContactTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
};

// Contacts are logged in two places, on the child that owns the collider and on the parent that
// holds the body, while the other party is told of the child. The car's log therefore merges those
// of shell and sensor.
TEST_F(ContactTest, ChildColliderReportsToItsObjectAndToTheBodyObject) {
  // A car whose solid box and side sensor are children of the object holding the body.
  GameObject* car = GameObject::Create("Car");
  car->AddComponent<physics_test::EventLog>();
  auto* body = car->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  GameObject* shell = GameObject::Create("Shell", car->transform());
  shell->tag = "Traffic Car";
  shell->AddComponent<physics_test::EventLog>();
  shell->AddComponent<BoxCollider>()->SetSize({2, 1, 4});
  GameObject* sensor = GameObject::Create("Sensor", car->transform());
  // The sensor spans x from 2 to 4 and the shell from -1 to 1, so the wall (x from -1 to 1) meets
  // just the shell, and the edge, starting at x = 4, just the sensor.
  sensor->transform()->SetLocalPosition({3, 0, 0});
  sensor->AddComponent<physics_test::EventLog>();
  auto* sensorBox = sensor->AddComponent<BoxCollider>();
  sensorBox->SetIsTrigger(true);
  sensorBox->SetSize({2, 1, 4});
  GameObject* wall = MakeBox("Wall", Kind::Static, {0, 0, 10}, {2, 2, 1});
  GameObject* edge = MakeBox("Edge", Kind::Static, {4.5f, 0, -10}, {1, 2, 1});
  world.Step();

  car->transform()->SetPosition({0, 0, 7.6f});  // shell 0.1 into the wall
  world.Step();
  car->transform()->SetPosition({0, 0, -10});  // sensor over the edge, shell clear of it: exit first
  world.Step();

  EXPECT_EQ(Events(shell).lines, (Lines{"CollisionEnter:Wall", "CollisionExit:Wall"}));
  EXPECT_EQ(Events(sensor).lines, (Lines{"TriggerEnter:Edge"}));
  EXPECT_EQ(Events(car).lines, (Lines{"CollisionEnter:Wall", "CollisionExit:Wall", "TriggerEnter:Edge"}));
  EXPECT_EQ(Events(edge).lines, (Lines{"TriggerEnter:Sensor"}));
  ASSERT_EQ(Events(wall).entered.size(), 1u);
  const Collision& hit = Events(wall).entered[0];
  EXPECT_EQ(hit.collider, shell->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.collider->gameObject()->tag, "Traffic Car");
  EXPECT_EQ(hit.rigidbody, body);
  ASSERT_FALSE(hit.contacts.empty());
  EXPECT_NEAR(hit.contacts[0].normal.z, 1.0f, 1e-4f);  // the wall is pushed away from the car
}

TEST_F(ContactTest, IgnoredLayerPairsNeitherCollideNorTrigger) {
  Physics::IgnoreLayerCollision(8, 9);
  GameObject* a = MakeBox("A", Kind::Dynamic, {-0.5f, 0, 0});
  GameObject* b = MakeBox("B", Kind::Static, {0, 0, 0});
  GameObject* gate = MakeBox("Gate", Kind::StaticTrigger, {-0.5f, 0, 0});
  a->layer = 8;
  b->layer = 9;
  gate->layer = 9;
  world.Step();
  EXPECT_TRUE(Events(a).lines.empty());
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));

  // Nothing moves here. Lifting the rule has to make boxes that already overlap report an enter on
  // the next step.
  Physics::IgnoreLayerCollision(8, 9, false);
  world.Step();
  EXPECT_EQ(Events(a).lines, (Lines{"CollisionEnter:B", "TriggerEnter:Gate"}));
}

TEST_F(ContactTest, SwitchingKinematicInsideATriggerNeitherLeavesNorReenters) {
  GameObject* gate = MakeBox("Gate", Kind::StaticTrigger, {0, 0, 0}, {4, 4, 4});
  GameObject* bike = MakeBox("Bike", Kind::Dynamic, {0, 0, 0});
  world.Step();
  auto* body = bike->GetComponent<Rigidbody>();
  // Changing the body's type must not be taken for the old body leaving and a new one arriving;
  // that would add a TriggerExit and a second TriggerEnter to the logs compared below.
  body->SetIsKinematic(true);
  world.Step(2);
  body->SetIsKinematic(false);
  world.Step(2);
  EXPECT_EQ(Events(gate).lines, (Lines{"TriggerEnter:Bike"}));
  EXPECT_EQ(Events(bike).lines, (Lines{"TriggerEnter:Gate"}));
}

TEST_F(ContactTest, BothSidesHearAContactEvenWhenTheFirstDestroysItself) {
  GameObject* a = MakeBox("A", Kind::Dynamic, {-0.45f, 0, 0});
  GameObject* b = MakeBox("B", Kind::Dynamic, {0.45f, 0, 0});
  struct SelfDestruct : Component {
    // Whichever side is called first destroys its object while the other call is still due. If
    // that dropped the contact, the other object would survive and its Ref would stay true.
    void OnCollisionEnter(const Collision&) override { Destroy(gameObject()); }
  };
  a->AddComponent<SelfDestruct>();
  b->AddComponent<SelfDestruct>();
  const Ref<GameObject> refA(a), refB(b);
  world.Step();
  EXPECT_FALSE(refA);
  EXPECT_FALSE(refB);
}

// The crash rule: a contact is a crash when the impact speed is above 30.
struct ImpactCase {
  float speed;
  float gap;  // distance to the wall at the start, so contacts begin at different points of a step
};

class ImpactTest : public ::testing::TestWithParam<ImpactCase> {
 protected:
  testing_support::TestWorld world;
};

TEST_P(ImpactTest, SpeedAtFirstContactDecidesTheCrash) {
  const ImpactCase& c = GetParam();
  GameObject* wall = MakeBox("Wall", Kind::Static, {0, 0, 0}, {1, 10, 10});
  // Both boxes are one unit thick along x, so they touch with the bike's centre at -1 and the gap
  // is the distance between their faces.
  GameObject* bike = MakeBox("Bike", Kind::Dynamic, {-1.0f - c.gap, 0, 0});
  bike->GetComponent<Rigidbody>()->SetVelocity({c.speed, 0, 0});
  world.Step(10);

  ASSERT_EQ(Events(bike).entered.size(), 1u);
  const Collision& hit = Events(bike).entered[0];
  EXPECT_EQ(hit.gameObject, wall);
  // 30 must not count as above the limit and 30.01 must, so the reported speed has to be the one
  // before the impact slows the bike, and exact enough to tell these apart.
  EXPECT_EQ(hit.relativeVelocity.length() > 30.0f, c.speed > 30.0f);
  EXPECT_FLOAT_EQ(hit.relativeVelocity.length(), c.speed);
  EXPECT_FLOAT_EQ(hit.relativeVelocity.x, -c.speed);  // the wall comes at the bike
  ASSERT_EQ(Events(wall).entered.size(), 1u);
  // Each side sees the other's velocity minus its own: 0 - 30 = -30 for the bike, 30 - 0 = 30 for
  // the wall.
  EXPECT_FLOAT_EQ(Events(wall).entered[0].relativeVelocity.x, c.speed);
}

// At 60 steps a second a step covers about 0.5 units, so gaps of 0.1 and 0.37 close at different
// moments of the first step and 1.23 in the third. The result at the threshold must not depend on
// that.
INSTANTIATE_TEST_SUITE_P(Threshold, ImpactTest,
                         ::testing::Values(ImpactCase{30.0f, 0.1f}, ImpactCase{30.01f, 0.1f}, ImpactCase{30.0f, 0.37f},
                                           ImpactCase{30.01f, 0.37f}, ImpactCase{30.0f, 1.23f},
                                           ImpactCase{30.01f, 1.23f}));

// A collider that leaves the world while inside a trigger ends the overlap on both sides.
struct LeaveCase {
  const char* name;
  bool leaverIsGate;
  std::function<void(GameObject*)> leave;
  bool leaverStillHears;  // its object is active and not being destroyed
};

class LeaveTest : public ::testing::TestWithParam<LeaveCase> {
 protected:
  testing_support::TestWorld world;
};

TEST_P(LeaveTest, ExitReachesWhoeverIsStillThere) {
  const LeaveCase& c = GetParam();
  GameObject* gate = MakeBox("Gate", Kind::StaticTrigger, {0, 0, 0}, {4, 4, 4});
  GameObject* bike = MakeBox("Bike", Kind::Dynamic, {0, 0, 0});
  world.Step();
  GameObject* leaver = c.leaverIsGate ? gate : bike;
  GameObject* stayer = c.leaverIsGate ? bike : gate;
  // Copied now, since the object may be gone when the expected exit line is built.
  const std::string leaverName = leaver->name;
  const Ref<GameObject> leaverRef(leaver);
  Events(leaver).lines.clear();
  Events(stayer).lines.clear();

  c.leave(leaver);
  world.Step(2);
  EXPECT_EQ(Events(stayer).lines, (Lines{"TriggerExit:" + leaverName}));
  // A destroyed leaver has no log left to read. A deactivated one does, and it must be empty; one
  // whose collider is merely disabled is still active and hears its own exit.
  if (leaverRef) {
    const Lines forLeaver = c.leaverStillHears ? Lines{"TriggerExit:" + stayer->name} : Lines{};
    EXPECT_EQ(Events(leaverRef.get()).lines, forLeaver);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Leaving, LeaveTest,
    ::testing::Values(LeaveCase{"DestroyedBike", false, [](GameObject* o) { Destroy(o); }, false},
                      LeaveCase{"DeactivatedBike", false, [](GameObject* o) { o->SetActive(false); }, false},
                      LeaveCase{"DisabledBikeCollider", false,
                                [](GameObject* o) { o->GetComponent<BoxCollider>()->SetEnabled(false); }, true},
                      LeaveCase{"DestroyedGate", true, [](GameObject* o) { Destroy(o); }, false},
                      LeaveCase{"DisabledGateCollider", true,
                                [](GameObject* o) { o->GetComponent<BoxCollider>()->SetEnabled(false); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContactTest, CallbackThatDeactivatesTheOtherSideStopsItsLaterEvents) {
  GameObject* gates[2] = {MakeBox("Gate1", Kind::StaticTrigger, {0, 0, 0}, {3, 3, 3}),
                          MakeBox("Gate2", Kind::StaticTrigger, {0, 0, 1}, {3, 3, 3})};
  for (GameObject* g : gates) {
    // The log writes its line before calling this, so the gate that goes first records the enter
    // and then, with the bike deactivated, the matching exit.
    Events(g).onTriggerEnter = [](Collider* other) { other->gameObject()->SetActive(false); };
  }
  GameObject* bike = MakeBox("Bike", Kind::Dynamic, {0, 0, -10});
  world.Step();
  // The gates span z from -1.5 to 1.5 and from -0.5 to 2.5, and the bike from 0 to 1, so both
  // overlaps begin in one step.
  bike->transform()->SetPosition({0, 0, 0.5f});  // inside both gates at once
  world.Step(2);

  size_t enters = 0;
  for (GameObject* g : gates) {
    const Lines& lines = Events(g).lines;
    // Which gate is told first is left open. The other must hear nothing, neither an enter for a
    // bike already inactive nor an exit without an enter.
    if (lines.empty()) continue;
    ++enters;
    EXPECT_EQ(lines, (Lines{"TriggerEnter:Bike", "TriggerExit:Bike"}));
  }
  EXPECT_EQ(enters, 1u);
  EXPECT_FALSE(bike->activeSelf());
}


// An overlap begins when the boxes touch. Between a trigger object and another collider it lasts
// until they are more than 0.02 apart; a body's solid box (a child of the body's compound shape)
// leaves as soon as the boxes part. Gates turned or not, static or moving.
struct OverlapCase {
  const char* name;
  Kind gate, mover;
  float yaw;     // of the gate, degrees
  float touchX;  // the mover's x where the two boxes touch
  bool lasts;    // to the breaking distance
};

class OverlapTest : public ::testing::TestWithParam<OverlapCase> {
 protected:
  testing_support::TestWorld world;
};

TEST_P(OverlapTest, BeginsOnTouchingAndEndsPastTheBreakingDistance) {
  const OverlapCase& c = GetParam();
  GameObject* gate = MakeBox("Gate", c.gate, {0, 0, 0}, {2, 2, 2});
  gate->transform()->SetRotation(AngleAxis(c.yaw, Vec3::up));
  GameObject* mover = MakeBox("Mover", c.mover, {c.touchX + 0.01f, 0, 0});
  auto* body = mover->GetComponent<Rigidbody>();
  const Lines exit{"TriggerExit:Gate"};
  // Read as a sequence, each row starting from the state the last one left. With lasts set, the
  // enter at -0.01 survives gaps of 0.01 and 0.015 and ends at 0.03; without it, the exit comes at
  // the first 0.01 after the enter. The final 0.01 stays silent in both cases, because a new
  // overlap needs touching boxes again.
  const struct {
    float gap;  // between the boxes, negative when they overlap
    Lines heard;
  } steps[] = {{0.01f, {}},
               {-0.01f, {"TriggerEnter:Gate"}},
               {0.01f, c.lasts ? Lines{} : exit},
               {0.015f, {}},
               {0.03f, c.lasts ? exit : Lines{}},
               {0.01f, {}}};
  for (const auto& s : steps) {
    body->SetPosition({c.touchX + s.gap, 0, 0});
    Events(mover).lines.clear();
    world.Step();
    EXPECT_EQ(Events(mover).lines, s.heard) << "at a gap of " << s.gap;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Gaps, OverlapTest,
    ::testing::Values(OverlapCase{"BodyInStaticTrigger", Kind::StaticTrigger, Kind::Kinematic, 0, 1.5f, false},
                      OverlapCase{"BodyInTurnedTrigger", Kind::StaticTrigger, Kind::Kinematic, 45, 1.91421f, false},
                      OverlapCase{"MovingTrigger", Kind::Static, Kind::KinematicTrigger, 0, 1.5f, true},
                      OverlapCase{"TwoTriggersTurned", Kind::StaticTrigger, Kind::KinematicTrigger, 30, 1.86603f, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// A body in continuous collision detection meets a rail thinner than its step: the contact begins
// once, with the speed of the impact, and the body never gets past the rail's face; a body that
// meets it at a slant goes on along it.
struct SweepCase {
  const char* name;
  float side, along;  // the body's velocity across and along the rail
};

void PrintTo(const SweepCase& c, std::ostream* os) { *os << c.name; }

class SweepTest : public ::testing::TestWithParam<SweepCase> {
 protected:
  testing_support::TestWorld world;
};

TEST_P(SweepTest, AContinuousBodyMeetsAThinRailAtAnySpeed) {
  const SweepCase& c = GetParam();
  // The rail's near face is at x = 9.8 and its far face at 10.2. The bike's centre starts at 0, so
  // it touches at 9.8 - 0.35 = 9.45.
  constexpr float kRailFace = 9.8f, kHalfWidth = 0.35f;
  GameObject* rail = MakeBox("Rail", Kind::Static, {kRailFace + 0.2f, 0, 200}, {0.4f, 2, 400});
  GameObject* bike = MakeBox("Bike", Kind::Dynamic, {0, 0, 0}, {2 * kHalfWidth, 1.3f, 3});
  auto* body = bike->GetComponent<Rigidbody>();
  body->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
  body->SetVelocity({c.side, 0, c.along});

  float deepest = -1e9f;
  float zAtContact = 0.0f;
  int stepAtContact = -1;
  // The slowest case needs nearly the whole run: 9.45 units at 5 a second take 1.89 s, about 114
  // of the 120 steps at 60 a second.
  for (int step = 0; step < 120; ++step) {
    world.Step();
    // Depth of the bike's leading face past the rail's, negative before they meet. The maximum
    // over the run also catches a body that goes in and is pushed back out.
    deepest = std::max(deepest, bike->transform()->position().x + kHalfWidth - kRailFace);
    if (stepAtContact < 0 && !Events(bike).entered.empty()) {
      stepAtContact = step;
      zAtContact = bike->transform()->position().z;
    }
  }

  ASSERT_EQ(Events(bike).entered.size(), 1u);
  const Collision& hit = Events(bike).entered[0];
  EXPECT_EQ(hit.gameObject, rail);
  EXPECT_FLOAT_EQ(hit.relativeVelocity.x, -c.side) << "the impact speed across the rail";
  EXPECT_LT(deepest, 0.05f) << "the body went into or through the rail";
  EXPECT_LT(bike->transform()->position().x, kRailFace);
  if (c.along > 0.0f) {
    const float after = bike->transform()->position().z - zAtContact;
    // After the contact, at least a quarter of the speed along the rail must be kept on average.
    // At 80 a second with contact in step 6, 113 steps remain and the body must cover more than
    // 0.25 * 80 * 113 / 60, about 37.7 units.
    EXPECT_GT(after, 0.25f * c.along * static_cast<float>(119 - stepAtContact) / 60.0f)
        << "the rail holds the body up instead of letting it slide";
  }
}

// At 24 a second a step of 1/60 s covers 0.4 units, the rail's thickness. At 87 it covers 1.45,
// more than rail and bike together (0.4 + 0.7 = 1.1), so without continuous detection the bike
// could jump from one side to the other with no step in which they overlap.
INSTANTIATE_TEST_SUITE_P(Speeds, SweepTest,
                         ::testing::Values(SweepCase{"Slow", 5.0f, 0.0f}, SweepCase{"OneRailPerStep", 24.0f, 0.0f},
                                           SweepCase{"KeyboardBeforeItsScale", 87.0f, 0.0f},
                                           SweepCase{"Slanting", 87.0f, 80.0f}, SweepCase{"Huge", 3000.0f, 0.0f},
                                           SweepCase{"FastSlanting", 300.0f, 260.0f}),
                         [](const auto& info) { return std::string(info.param.name); });
