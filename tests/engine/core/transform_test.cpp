// Rotation conventions and the transform hierarchy.

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct EulerCase {
  Vector3 euler;
  Vector3 input;
  Vector3 expected;
};

TEST(Rotation, EulerAppliesZThenXThenY) {
  const EulerCase cases[] = {
      {{0, 90, 0}, Vec3::forward, Vec3::right},  // turning right about y
      {{90, 0, 0}, Vec3::forward, Vec3::down},   // pitching nose down about x
      {{0, 0, 90}, Vec3::right, Vec3::up},       // rolling about z
      // z first: right rolls to up, then y leaves up alone; y first would give back.
      {{0, 90, 90}, Vec3::right, Vec3::up},
      // x before y: forward pitches down, then y leaves down alone.
      {{90, 90, 0}, Vec3::forward, Vec3::down},
      // z before x: right rolls to up, then x pitches up to forward.
      {{90, 0, 90}, Vec3::right, Vec3::forward},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectNear(Euler(c.euler) * c.input, c.expected);
  }
}

TEST(Rotation, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0},     {10, 20, 30},  {350, 0, 0}, {0, 270, 0},  {45, 135, 300},
                           {89, 10, 20},  {271, 5, 5},   {0, 0, 359}, {30, 180, 90}};
  for (const auto& e : cases) {
    SCOPED_TRACE(testing::Message() << e.x << "," << e.y << "," << e.z);
    const Vector3 back = ToEuler(Euler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    EXPECT_LT(Angle(Euler(back), Euler(e)), 0.05f);
  }
  // The plain angles come back as given.
  ExpectNear(ToEuler(Euler(10, 20, 30)), {10, 20, 30}, 1e-3f);
  ExpectNear(ToEuler(Euler(-10, 0, 0)), {350, 0, 0}, 1e-3f);
}

TEST(Rotation, LookRotationPointsForward) {
  ExpectNear(LookRotation(Vec3::right) * Vec3::forward, Vec3::right);
  ExpectNear(LookRotation(Vec3::right) * Vec3::up, Vec3::up);
  ExpectNear(LookRotation({0, 0, -5}) * Vec3::forward, Vec3::back);
  ExpectNear(LookRotation(Vec3::up) * Vec3::forward, Vec3::up);  // degenerate up hint still works
}

TEST(TransformHierarchy, WorldPoseThroughParents) {
  TestWorld world;
  GameObject* bike = GameObject::Create("Bike");
  bike->transform()->SetPosition({0, 0, 100});
  bike->transform()->SetEulerAngles({0, 90, 0});
  bike->transform()->SetLocalScale({2, 2, 2});
  GameObject* seat = GameObject::Create("Seat", bike->transform());
  seat->transform()->SetLocalPosition({0, 1, 1});

  ExpectNear(seat->transform()->position(), {2, 2, 100});  // local forward is world right, scaled by 2
  ExpectNear(seat->transform()->forward(), Vec3::right);
  ExpectNear(seat->transform()->lossyScale(), {2, 2, 2});
  ExpectNear(bike->transform()->InverseTransformPoint(seat->transform()->position()), {0, 1, 1});
  EXPECT_EQ(bike->transform()->Find("Seat"), seat->transform());

  seat->transform()->SetPosition({0, 0, 0});
  ExpectNear(seat->transform()->position(), {0, 0, 0});
}

TEST(TransformHierarchy, SetParentKeepsTheWorldPoseUnlessAsked) {
  TestWorld world;
  GameObject* parent = GameObject::Create("P");
  parent->transform()->SetPosition({5, 0, 0});
  parent->transform()->SetEulerAngles({0, 90, 0});
  GameObject* child = GameObject::Create("C");
  child->transform()->SetPosition({1, 2, 3});

  child->transform()->SetParent(parent->transform());
  ExpectNear(child->transform()->position(), {1, 2, 3});
  ExpectNear(child->transform()->forward(), Vec3::forward);

  child->transform()->SetParent(nullptr, false);
  const Vector3 local = child->transform()->localPosition();
  child->transform()->SetParent(parent->transform(), false);
  ExpectNear(child->transform()->localPosition(), local);
  ExpectNear(child->transform()->position(), parent->transform()->TransformPoint(local));

  // A parent cannot become its own descendant's child.
  parent->transform()->SetParent(child->transform());
  EXPECT_EQ(parent->transform()->parent(), nullptr);
}

TEST(TransformHierarchy, RotateInSelfAndWorldSpace) {
  TestWorld world;
  GameObject* go = GameObject::Create("Cam");
  go->transform()->SetEulerAngles({0, 90, 0});
  go->transform()->Rotate({30, 0, 0}, Space::Self);  // pitch about the object's own right (world -z)
  ExpectNear(go->transform()->forward(), {std::cos(30 * Mathf::Deg2Rad), -std::sin(30 * Mathf::Deg2Rad), 0});

  go->transform()->SetEulerAngles({0, 90, 0});
  go->transform()->Rotate({30, 0, 0}, Space::World);  // pitch about world x: forward (1,0,0) is unmoved
  ExpectNear(go->transform()->forward(), Vec3::right);

  go->transform()->SetPosition({0, 0, -10});
  go->transform()->LookAt(Vector3(10, 0, -10));
  ExpectNear(go->transform()->forward(), Vec3::right);
}

TEST(TransformHierarchy, ActiveInHierarchyFollowsParents) {
  TestWorld world;
  GameObject* road = GameObject::Create("Road");
  GameObject* lane = GameObject::Create("Lane", road->transform());
  road->SetActive(false);
  EXPECT_TRUE(lane->activeSelf());
  EXPECT_FALSE(lane->activeInHierarchy());
  GameObject* other = GameObject::Create("Other");
  lane->transform()->SetParent(other->transform());
  EXPECT_TRUE(lane->activeInHierarchy());
}

}  // namespace
