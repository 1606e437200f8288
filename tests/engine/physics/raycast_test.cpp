// Ray casts against layers, trigger volumes and the caster's own colliders; layer names.

#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/capsule_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "physics_scene.h"
#include "support/test_world.h"

using namespace engine;
using physics_test::Kind;
using physics_test::MakeBox;

namespace {

// Casts rays through small scenes and checks what is hit, at what distance and in what order.
// Nearly all rays run along +z from the origin, so a box of depth d centred at z is expected at z
// - d / 2 and the numbers can be worked out by hand. The fixture's world member lives for one
// test, and the static Physics calls act on the objects made during it. The parameterised suites
// derive from this fixture: each row of a case table runs the test body once with its own world,
// and the row's name becomes part of the test's name.
class RaycastTest : public ::testing::Test {
 protected:
  testing_support::TestWorld world;
};

struct LayerCase {
  const char* name;
  // A layer index from which the mask's bit is derived: layer 4 is seen when bit 1 << 4, that is
  // 16, is set in the mask.
  int layer;
  // A bit set, not an index; passing a layer number here by mistake would select other layers.
  int mask;
  bool hits;
};

class RaycastLayerTest : public RaycastTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(RaycastLayerTest, MaskDecidesWhichLayersAreSeen) {
  const LayerCase& c = GetParam();
  // The layer is set after the box exists and no step follows, so the query has to read the layer
  // as it is at the time of the cast.
  MakeBox("Target", Kind::Static, {0, 0, 10})->layer = c.layer;
  RaycastHit hit;
  EXPECT_EQ(Physics::Raycast({0, 0, 0}, Vec3::forward, 30, hit, c.mask), c.hits);
}

// The rows pair one layer with different masks, so that a wrong result points at the mask. Layer 2
// is missed with the default mask but found with AllLayers, and layer 0 is missed when just the
// Water bit is set. The last argument turns the row's name into a test name, for which GoogleTest
// accepts letters and digits, without spaces, and which must be unique in the suite.
INSTANTIATE_TEST_SUITE_P(Layers, RaycastLayerTest,
                         ::testing::Values(LayerCase{"DefaultByDefault", 0, Physics::DefaultRaycastLayers, true},
                                           LayerCase{"IgnoreRaycastByDefault", 2, Physics::DefaultRaycastLayers, false},
                                           LayerCase{"IgnoreRaycastWhenAsked", 2, Physics::AllLayers, true},
                                           LayerCase{"WaterInWaterMask", 4, LayerMask::GetMask("Water"), true},
                                           LayerCase{"DefaultOutsideWaterMask", 0, LayerMask::GetMask("Water"), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The body sits on the parent and the box on a child, which lets the test tell the three answers
// apart: the collider and the game object are the child's, while the rigidbody is the one found on
// the parent.
TEST_F(RaycastTest, HitReportsPointNormalDistanceColliderObjectAndBody) {
  GameObject* car = GameObject::Create("Car");
  car->transform()->SetPosition({0, 0, 10});
  auto* body = car->AddComponent<Rigidbody>();
  GameObject* shell = GameObject::Create("Shell", car->transform());
  shell->tag = "Traffic Car";
  auto* box = shell->AddComponent<BoxCollider>();
  box->SetSize({2, 1, 4});

  RaycastHit hit;
  // The box is 4 deep and centred at z = 10, so its near face is at 10 - 4 / 2 = 8. Distance is
  // counted in world units and not in multiples of the direction: a length of 2 still gives 8, not
  // 4. ASSERT stops the test on a miss, as the fields of hit would then mean nothing.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, 30, hit));  // the direction need not be unit length
  EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
  EXPECT_NEAR(hit.point.z, 8.0f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
  EXPECT_EQ(hit.collider.get(), box);
  EXPECT_EQ(hit.gameObject()->tag, "Traffic Car");
  EXPECT_EQ(hit.rigidbody.get(), body);
  // The face at 8 is 0.1 beyond the end of this ray, which shows that the length limit is applied
  // to the surface that would be hit.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, Vec3::forward, 7.9f));
}

struct TriggerCase {
  const char* name;
  // Counts when the query says UseGlobal; the Collide and Ignore rows show that an explicit choice
  // in the call decides by itself.
  bool worldSetting;
  QueryTriggerInteraction query;
  float distance;  // 5: the trigger volume, 10: the solid box behind it
};

class RaycastTriggerTest : public RaycastTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(RaycastTriggerTest, TriggersAreSeenOnlyWhenAsked) {
  const TriggerCase& c = GetParam();
  // Both boxes are 1 deep, so the near faces lie at 5.5 - 0.5 = 5 and 10.5 - 0.5 = 10. Raycast
  // gives the nearest hit, and the distance alone therefore tells whether the trigger was struck
  // or passed through.
  MakeBox("Sensor", Kind::StaticTrigger, {0, 0, 5.5f});
  MakeBox("Wall", Kind::Static, {0, 0, 10.5f});
  // Checked before the setting is changed, so a value left on by an earlier row would show up
  // here.
  EXPECT_FALSE(Physics::queriesHitTriggers());
  Physics::SetQueriesHitTriggers(c.worldSetting);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward, 30, hit, Physics::DefaultRaycastLayers, c.query));
  EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Triggers, RaycastTriggerTest,
    ::testing::Values(TriggerCase{"PassThroughByDefault", false, QueryTriggerInteraction::UseGlobal, 10},
                      TriggerCase{"CollideOnRequest", false, QueryTriggerInteraction::Collide, 5},
                      TriggerCase{"WorldSettingOn", true, QueryTriggerInteraction::UseGlobal, 5},
                      TriggerCase{"IgnoreOverridesSetting", true, QueryTriggerInteraction::Ignore, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// What is missed depends on where the ray starts and not on who casts it, since the call is given
// no caster. The car's box spans z -2 to 2. From 2.5 the ray is already past it, from 0 it starts
// inside and the box is not reported, and from -5 it meets the rear face like any other.
TEST_F(RaycastTest, CastersOwnCollidersAreMissedFromInsideOrInFront) {
  // A vehicle 4 long whose ray spot sits ahead of its box, and another vehicle 10 ahead.
  GameObject* car = MakeBox("Car", Kind::Dynamic, {0, 0, 0}, {2, 1, 4});
  GameObject* spot = GameObject::Create("RaycastSpot", car->transform());
  spot->transform()->SetLocalPosition({0, 0, 2.5f});
  GameObject* ahead = MakeBox("Ahead", Kind::Dynamic, {0, 0, 12}, {2, 1, 4});

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(spot->transform()->position(), spot->transform()->forward(), 30, hit));
  EXPECT_EQ(hit.gameObject(), ahead);
  // The other vehicle's rear face is at 12 - 2 = 10, and the ray starts at 2.5, which leaves 7.5.
  EXPECT_NEAR(hit.distance, 7.5f, 1e-4f);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward, 30, hit));  // from inside its own box
  EXPECT_EQ(hit.gameObject(), ahead);
  ASSERT_TRUE(Physics::Raycast({0, 0, -5}, Vec3::forward, 30, hit));  // from behind it
  EXPECT_EQ(hit.gameObject(), car);
}

// The boxes are made in the order far, near, middle, so a list in order of creation would fail.
// With near faces at 4.5, 9.5 and 19.5 and a ray of 15, the far box is left out.
TEST_F(RaycastTest, RaycastAllListsEveryColliderNearestFirst) {
  MakeBox("Far", Kind::Static, {0, 0, 20});
  MakeBox("Near", Kind::Static, {0, 0, 5});
  MakeBox("Middle", Kind::Dynamic, {0, 0, 10});
  const std::vector<RaycastHit> hits = Physics::RaycastAll({0, 0, 0}, Vec3::forward, 15);
  // Has to stop the test on a wrong count, because the lines below index the vector.
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].gameObject()->name, "Near");
  EXPECT_EQ(hits[1].gameObject()->name, "Middle");
}

TEST_F(RaycastTest, StaticCollidersFollowTheirParentAtTheNextStep) {
  GameObject* segment = GameObject::Create("Segment");
  GameObject* edge = GameObject::Create("Edge", segment->transform());
  edge->transform()->SetLocalPosition({0, 0, 10});
  edge->AddComponent<BoxCollider>();
  // This first step lets physics take in the box at z = 10. Without it the move would come before
  // physics had a position to update, and the test would not show that a stale one is replaced.
  world.Step();
  // Just the parent moves; the box's own local position stays at 10, so its world position becomes
  // 110 and its near face 109.5. A collider left behind would be hit at 9.5.
  segment->transform()->SetPosition({0, 0, 100});  // a checkpoint moves the road forward
  world.Step();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward, 200, hit));
  EXPECT_NEAR(hit.distance, 109.5f, 1e-4f);
}

struct ShapeCase {
  const char* name;
  // Adds and sizes the collider under test. Each row supplies its own function, as the shapes have
  // different setters; the returned pointer is used for the bounds check.
  std::function<Collider*(GameObject*)> add;
  Vector3 scale;
  float distance;  // from the origin along +z to a shape centred at z = 10
  Vector3 boundsSize;
};

class RaycastShapeTest : public RaycastTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(RaycastShapeTest, ShapesTakeTheirSizeAxisAndScale) {
  const ShapeCase& c = GetParam();
  GameObject* go = GameObject::Create("Shape");
  go->transform()->SetPosition({0, 0, 10});
  go->transform()->SetLocalScale(c.scale);
  // Added after position and scale are set, so the shape has to pick up a scale that is already
  // there.
  Collider* collider = c.add(go);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vec3::forward, 30, hit));
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  // The length of the difference covers all three axes in one check: an error on any axis makes it
  // grow.
  EXPECT_NEAR(glm::length(collider->bounds().size - c.boundsSize), 0.0f, 1e-3f);
  EXPECT_NEAR(glm::length(collider->bounds().center - Vector3(0, 0, 10)), 0.0f, 1e-4f);
}

// The box doubles to 2 x 2 x 8, so its face is at 10 - 4 = 6. The sphere keeps round by using the
// largest factor: radius 2 * 3 = 6, face at 4, bounds 12 wide. Direction 2 lays the capsule along
// z, where half its height of 3 gives 10 - 1.5 = 8.5; direction 0 lays it along x, where the ray
// meets its side, 0.5 from the axis, at 9.5.
INSTANTIATE_TEST_SUITE_P(Shapes, RaycastShapeTest,
                         ::testing::Values(ShapeCase{"ScaledBox",
                                                     [](GameObject* g) {
                                                       auto* b = g->AddComponent<BoxCollider>();
                                                       b->SetSize({1, 1, 4});
                                                       return b;
                                                     },
                                                     {2, 2, 2},
                                                     6.0f,
                                                     {2, 2, 8}},
                                           ShapeCase{"SphereTakesTheLargestScale",
                                                     [](GameObject* g) {
                                                       auto* s = g->AddComponent<SphereCollider>();
                                                       s->SetRadius(2);
                                                       return s;
                                                     },
                                                     {1, 3, 1},
                                                     4.0f,
                                                     {12, 12, 12}},
                                           ShapeCase{"CapsuleAlongTheRay",
                                                     [](GameObject* g) {
                                                       auto* c = g->AddComponent<CapsuleCollider>();
                                                       c->SetDirection(2);
                                                       c->SetHeight(3);
                                                       return c;
                                                     },
                                                     {1, 1, 1},
                                                     8.5f,
                                                     {1, 1, 3}},
                                           ShapeCase{"CapsuleAcrossTheRay",
                                                     [](GameObject* g) {
                                                       auto* c = g->AddComponent<CapsuleCollider>();
                                                       c->SetDirection(0);
                                                       c->SetHeight(3);
                                                       return c;
                                                     },
                                                     {1, 1, 1},
                                                     9.5f,
                                                     {3, 1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct GroundCase {
  const char* name;
  float yaw;  // of the ground, degrees
  Vector3 origin;
  Vector3 direction;
  float distance;
};

class RaycastGroundTest : public RaycastTest, public ::testing::WithParamInterface<GroundCase> {};

// A wheel's short ray onto the long, thin ground box that travels under the traffic: it lands on
// the top face wherever along the box the wheel is.
TEST_P(RaycastGroundTest, ShortRaysLandOnTheTopOfALongGroundBox) {
  const GroundCase& c = GetParam();
  // Centred at -0.6 and 1 high, the box has its top face at y = -0.1. It reaches 1350 either way
  // along z and 12 along x.
  GameObject* ground = MakeBox("Ground", Kind::Static, {0, -0.6f, 0}, {24, 1, 2700});
  // No step follows the turn, so the query has to work with the new rotation: the TurnedBox origin
  // at x = 500 is far outside the box as it lay before.
  ground->transform()->SetRotation(AngleAxis(c.yaw, Vec3::up));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(c.origin, c.direction, 0.7f, hit));
  EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
  EXPECT_NEAR(glm::length(hit.normal - Vec3::up), 0.0f, 1e-4f);
  EXPECT_EQ(hit.gameObject(), ground);
}

// A vertical ray's distance is its height plus 0.1, for example 0.45 + 0.1 = 0.55. The slanted ray
// drops 0.4 but also moves along z, so it is longer by sqrt(1.04), about 0.408. In the turned row
// the origin is 1000 * sin 30 = 500 and 1000 * cos 30 = 866.03.
INSTANTIATE_TEST_SUITE_P(
    Wheels, RaycastGroundTest,
    ::testing::Values(GroundCase{"Middle", 0, {0, 0.45f, 0}, -Vec3::up, 0.55f},
                      GroundCase{"FarAhead", 0, {-3.1f, 0.5f, 1200}, -Vec3::up, 0.6f},
                      GroundCase{"FarBehind", 0, {4.2f, 0.4f, -1300}, -Vec3::up, 0.5f},
                      GroundCase{"Slanted", 0, {1, 0.3f, 800}, glm::normalize(Vector3(0, -1, 0.2f)),
                                 0.4f * glm::length(Vector3(0, -1, 0.2f))},
                      // 1000 units along the turned box, whose far end lies well off the z axis.
                      GroundCase{"TurnedBox", 30, {500, 0.45f, 866.03f}, -Vec3::up, 0.55f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RaycastTest, LayersHaveNumbersAndNames) {
  EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  // An unknown name gives -1, which must not be used as a shift count to build a mask.
  EXPECT_EQ(LayerMask::NameToLayer("Nothing Here"), -1);
  // Names are joined by OR into bits 0 and 4, which makes 17.
  EXPECT_EQ(LayerMask::GetMask("Default", "Water"), (1 << 0) | (1 << 4));
  // An unknown name adds no bit, so a mask made of it alone matches no layer.
  EXPECT_EQ(LayerMask::GetMask("Nothing Here"), 0);
  EXPECT_TRUE(world.HasLog("no layer is named 'Nothing Here'", LogLevel::Error));
  // Layer 2 already carries the name looked up above and refuses another; layer 9 accepts one.
  EXPECT_FALSE(LayerMask::SetLayerName(2, "Traffic"));
  ASSERT_TRUE(LayerMask::SetLayerName(9, "Traffic"));
  EXPECT_EQ(LayerMask::NameToLayer("Traffic"), 9);
  EXPECT_EQ(LayerMask::LayerToName(9), "Traffic");
  // Layer names are set through static functions and not through the fixture, so the test replaces
  // its own name before it ends.
  LayerMask::SetLayerName(9, "");
}

}  // namespace
