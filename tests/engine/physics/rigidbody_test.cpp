// Forces, the drag law, kinematic freeze and release, and how bodies follow Transform moves.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "physics_scene.h"
#include "support/test_world.h"

using namespace engine;
using physics_test::Kind;
using physics_test::MakeBox;

namespace {

// Checks how rigid bodies turn forces, drag, gravity and constraints into velocity and position,
// by stepping a world and comparing with values computed by hand. The expected numbers rest on
// this step length: one world.Step() at normal time scale is taken to advance physics by exactly
// 1/60 s. Tests set up a body, act on it, step, and then read the velocity or the Transform,
// because continuous forces show up after a step and not at the call.
constexpr float kStep = 1.0f / 60.0f;

// Adds the same force at every physics step, as the bike and the traffic do.
class Pusher : public Component {
 public:
  Vector3 force{0, 0, 0};
  // Needs a Rigidbody on the same object, since the result of GetComponent is used unchecked. The
  // force has to be added anew here because an added force is used up by one step.
  void FixedUpdate() override { GetComponent<Rigidbody>()->AddForce(force); }
};

class RigidbodyTest : public ::testing::Test {
 protected:
  // Turns drag and gravity off or sets them explicitly, so that a test's formula holds the terms
  // it names and no default values.
  Rigidbody* MakeBody(float mass, float drag, bool gravity = false) {
    GameObject* go = MakeBox("Body", Kind::Dynamic, {0, 0, 0});
    auto* body = go->GetComponent<Rigidbody>();
    body->SetMass(mass);
    body->SetDrag(drag);
    body->SetUseGravity(gravity);
    return body;
  }

  testing_support::TestWorld world;
};

struct ModeCase {
  const char* name;
  ForceMode mode;
  float before;  // velocity right after AddForce, before any step
  float after;   // after one step
};

class ForceModeTest : public RigidbodyTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ForceModeTest, ContinuousModesWaitForTheStepAndImpulsesActAtOnce) {
  const ModeCase& c = GetParam();
  Rigidbody* body = MakeBody(2.0f, 0.0f);
  body->AddForce({0, 0, 6}, c.mode);  // mass 2
  EXPECT_FLOAT_EQ(body->velocity().z, c.before);
  world.Step();
  EXPECT_NEAR(body->velocity().z, c.after, 1e-5f);
  // The second step runs without a new force. With no drag or gravity the velocity must stay as it
  // was, which shows the first force was cleared.
  world.Step();
  EXPECT_NEAR(body->velocity().z, c.after, 1e-5f) << "a force lasts one step only";
}

// The modes differ in whether mass and step length count. For 6 on a mass of 2: Force gives 6 / 2
// / 60 = 0.05, Acceleration 6 / 60 = 0.1, Impulse 6 / 2 = 3 and VelocityChange 6.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ModeCase{"Force", ForceMode::Force, 0.0f, 3.0f * kStep},
                                           ModeCase{"Acceleration", ForceMode::Acceleration, 0.0f, 6.0f * kStep},
                                           ModeCase{"Impulse", ForceMode::Impulse, 3.0f, 3.0f},
                                           ModeCase{"VelocityChange", ForceMode::VelocityChange, 6.0f, 6.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, ForcesAddedOverFramesWithoutAStepAddUp) {
  Rigidbody* body = MakeBody(2.0f, 0.0f);
  Time::SetTimeScale(0.0f);  // frames go on, physics steps do not
  body->AddForce({0, 0, 6});
  world.Step();
  body->AddForce({0, 0, 6});
  world.Step();
  EXPECT_EQ(body->velocity().z, 0.0f);
  // The stored forces must survive the paused frames and be applied together in this one step: (6
  // + 6) / 2 / 60 = 0.1.
  Time::SetTimeScale(1.0f);
  world.Step();
  EXPECT_NEAR(body->velocity().z, 2 * 6.0f / 2.0f * kStep, 1e-6f);
}

TEST_F(RigidbodyTest, ConstantForceEndsAtTerminalSpeed) {
  Rigidbody* body = MakeBody(2.0f, 0.5f);
  body->gameObject()->AddComponent<Pusher>()->force = {0, 0, 10};
  // v <- (v + F/m h) / (1 + drag h) approaches F / (m drag) as v* + (0 - v*) r^n, r = 1 / (1 + drag h).
  const double terminal = 10.0 / (2.0 * 0.5);
  // Here r = 120 / 121, so after 120 steps about 37% of the gap to the terminal speed of 10 is
  // left and the body moves at about 6.3. After 3000 more the gap is too small to measure.
  const double r = 1.0 / (1.0 + 0.5 * kStep);
  world.Step(120);
  EXPECT_NEAR(body->velocity().z, terminal * (1.0 - std::pow(r, 120)), 1e-3);
  world.Step(3000);
  EXPECT_NEAR(body->velocity().z, terminal, 1e-3);
}

TEST_F(RigidbodyTest, DragDecaysSpeedPerStepAndTakesNewValuesAtTheNextStep) {
  Rigidbody* body = MakeBody(1.0f, 2.0f);
  body->SetVelocity({0, 0, 8});
  world.Step(30);
  // Each step divides the speed by 1 + 2 / 60, which leaves about 2.99 of the 8 after 30 steps. A
  // plain exponential or a factor of 1 - drag * h would miss the tolerance.
  EXPECT_NEAR(body->velocity().z, 8.0 / std::pow(1.0 + 2.0 * kStep, 30), 1e-4);

  const float before = body->velocity().z;
  body->SetDrag(5.0f);
  world.Step();
  EXPECT_NEAR(body->velocity().z, before / (1.0f + 5.0f * kStep), 1e-5f);
}

TEST_F(RigidbodyTest, KinematicBodyFreezesAndIsReleasedFromRestWithItsMass) {
  Rigidbody* body = MakeBody(4.0f, 0.0f, true);
  body->SetVelocity({5, 0, 0});
  world.Step(10);
  // Going kinematic clears the velocity at once, before any step.
  body->SetIsKinematic(true);
  EXPECT_EQ(body->velocity(), Vector3(0.0f));
  const Vector3 frozenAt = body->transform()->position();
  // Neither the force nor the velocity change may be kept for later. If one were, it would show
  // after the release as an x speed far above the expected 8 / 4 / 60.
  body->AddForce({100, 0, 0});
  body->AddForce({100, 0, 0}, ForceMode::VelocityChange);
  world.Step(10);
  EXPECT_EQ(body->transform()->position(), frozenAt);

  body->SetIsKinematic(false);
  EXPECT_EQ(body->velocity(), Vector3(0.0f));
  body->AddForce({8, 0, 0});
  world.Step();
  EXPECT_NEAR(body->velocity().x, 8.0f / 4.0f * kStep, 1e-6f);
  EXPECT_NEAR(body->velocity().y, -9.81f * kStep, 1e-5f);
  EXPECT_NE(body->transform()->position(), frozenAt);
}

TEST_F(RigidbodyTest, FrozenAxesIgnoreVelocityAndGravity) {
  Rigidbody* body = MakeBody(1.0f, 0.0f, true);
  // The flags combine by OR. The y velocity set below and gravity both act on a frozen axis, while
  // x stays free and covers 30 / 60 = 0.5.
  body->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  body->SetVelocity({1, 5, 0});
  body->SetAngularVelocity({0, 3, 0});
  world.Step(30);
  EXPECT_EQ(body->transform()->position().y, 0.0f);
  EXPECT_NEAR(body->transform()->position().x, 30 * kStep, 1e-4f);
  EXPECT_EQ(body->angularVelocity(), Vector3(0.0f));
}

TEST_F(RigidbodyTest, BodyFollowsTeleportsByTransformAndKeepsItsVelocity) {
  Rigidbody* body = MakeBody(1.0f, 0.0f);
  body->SetVelocity({0, 0, 10});
  world.Step();
  body->transform()->SetPosition({3, 0.43f, 50});  // e.g. the bike's height pin or a respawn
  world.Step();
  EXPECT_NEAR(body->transform()->position().x, 3.0f, 1e-6f);
  EXPECT_NEAR(body->transform()->position().y, 0.43f, 1e-6f);
  // The step starts from the new place and adds one step of motion, 10 / 60, so a body that kept
  // its old position would end near z = 0.33.
  EXPECT_NEAR(body->transform()->position().z, 50 + 10 * kStep, 1e-4f);
  EXPECT_FLOAT_EQ(body->velocity().z, 10.0f);
}

TEST_F(RigidbodyTest, KinematicMovePositionPushesDynamicBodies) {
  GameObject* pusher = MakeBox("Pusher", Kind::Kinematic, {0, 0, 0});
  // The boxes are 1 deep, so a gap of 0.05 separates them at the start.
  GameObject* crate = MakeBox("Crate", Kind::Dynamic, {0, 0, 1.05f});
  auto* pusherBody = pusher->GetComponent<Rigidbody>();
  for (int i = 1; i <= 30; ++i) {
    // Each target is 0.05 further on, a speed of 3 units/s. MovePosition sets a target that is
    // reached in the step, so it is called before every Step.
    pusherBody->MovePosition({0, 0, 0.05f * i});
    world.Step();
  }
  EXPECT_NEAR(pusher->transform()->position().z, 1.5f, 1e-5f);
  // With the pusher at 1.5, a touching crate has its centre at 2.5 or beyond; 2.4 leaves room for
  // slight overlap.
  EXPECT_GT(crate->transform()->position().z, 2.4f);
}

TEST_F(RigidbodyTest, CompoundRestsLevelOnItsCentreOfMass) {
  MakeBox("Ground", Kind::Static, {0, -0.5f, 0}, {20, 1, 20});
  GameObject* car = GameObject::Create("Car");
  car->transform()->SetPosition({0, 1, 0});
  auto* body = car->AddComponent<Rigidbody>();
  car->AddComponent<BoxCollider>();
  GameObject* trailer = GameObject::Create("Trailer", car->transform());
  trailer->transform()->SetLocalPosition({0, 0, 2});
  // The trailer has no Rigidbody of its own, so its box becomes part of the car's body. Boxes at z
  // = 0 and z = 2 put the centre of mass at 1.
  trailer->AddComponent<BoxCollider>();
  world.Step();
  EXPECT_NEAR(body->centerOfMass().z, 1.0f, 1e-5f);  // two equal boxes

  world.StepSeconds(2.0);
  EXPECT_NEAR(car->transform()->position().y, 0.5f, 0.02f);
  EXPECT_NEAR(trailer->transform()->position().y, 0.5f, 0.02f);
  EXPECT_LT(Angle(car->transform()->rotation(), kIdentity), 1.0f);

  // Overrides the computed centre with a point in the car's local space, here its own origin.
  body->SetCenterOfMass({0, 0, 0});
  EXPECT_NEAR(body->worldCenterOfMass().z, car->transform()->position().z, 1e-5f);
}

}  // namespace
