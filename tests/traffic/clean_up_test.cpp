// Removal of temporary objects: by distance from the player, decided on the distance measured one
// check earlier, and after a fixed lifetime of game time.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "support/test_world.h"
#include "traffic/destroy_by_distance.h"
#include "traffic/timed_object_destroyer.h"

namespace {

using namespace engine;
using traffic::DestroyByDistance;
using traffic::TimedObjectDestroyer;

// The removal check looks the player up by this tag; the name plays no part.
GameObject* MakePlayer(const Vector3& at = {0.0f, 0.0f, 0.0f}) {
  GameObject* bike = GameObject::Create("Bike");
  bike->tag = "Player";
  bike->transform()->SetPosition(at);
  return bike;
}

// With the player at the origin, z is also the distance. The Ref turns false once the object is
// destroyed, which a raw pointer could not show.
Ref<GameObject> MakeLitter(float z) {
  GameObject* o = GameObject::Create("Litter");
  o->transform()->SetPosition({0.0f, 0.0f, z});
  o->AddComponent<DestroyByDistance>();
  return o;
}

TEST(DestroyByDistance, FarAtCreationGoesAfterTheFirstInterval) {
  struct Case {
    float distance;
    bool removed;
  };
  // 300 itself already counts as far, while 299.5 has to outlast the later checks too.
  for (const Case c : {Case{400.0f, true}, Case{300.0f, true}, Case{299.5f, false}}) {
    SCOPED_TRACE("created " + std::to_string(c.distance) + " away");
    testing_support::TestWorld world;
    MakePlayer();
    Ref<GameObject> litter = MakeLitter(c.distance);
    // 0.95 s and then 1.05 s lie on either side of the first check at 1 s, so removal right at
    // creation would fail the test too.
    world.StepSeconds(0.95);
    EXPECT_TRUE(litter);
    world.StepSeconds(0.1);
    EXPECT_EQ(!litter, c.removed);
    world.StepSeconds(5.0);
    EXPECT_EQ(!litter, c.removed);
  }
}

TEST(DestroyByDistance, LeftBehindGoesOneIntervalAfterACheckFindsItFar) {
  testing_support::TestWorld world;
  GameObject* bike = MakePlayer();
  Ref<GameObject> litter = MakeLitter(100.0f);
  world.StepSeconds(0.5);
  bike->transform()->SetPosition({0.0f, 0.0f, 450.0f});

  // The check at 1 s still goes by the 100 measured at creation and now measures 350.
  world.StepSeconds(1.0);
  ASSERT_TRUE(litter);
  EXPECT_FLOAT_EQ(litter->GetComponent<DestroyByDistance>()->distance, 350.0f);
  // The check at 2 s acts on that.
  world.StepSeconds(0.4);
  // 0.5 + 1.0 + 0.4 s makes 1.9 s, just short of the second check; the next step reaches 2.1 s.
  EXPECT_TRUE(litter);
  world.StepSeconds(0.2);
  EXPECT_FALSE(litter);
}

TEST(DestroyByDistance, WithoutAPlayerItStaysUntilOneTurnsUp) {
  testing_support::TestWorld world;
  Ref<GameObject> litter = MakeLitter(500.0f);
  world.StepSeconds(3.0);
  EXPECT_TRUE(litter);
  EXPECT_TRUE(world.HasLog("DestroyByDistance: no object tagged Player near Litter", LogLevel::Error));

  MakePlayer();
  // The check that first finds the player only records the 500, so removal waits one more
  // interval.
  world.StepSeconds(1.0);
  EXPECT_TRUE(litter);
  world.StepSeconds(1.0);
  EXPECT_FALSE(litter);
}

TEST(TimedObjectDestroyer, RemovesItsObjectAfterItsLifetimeOfGameTime) {
  testing_support::TestWorld world;
  GameObject* o = GameObject::Create("Skid");
  o->AddComponent<TimedObjectDestroyer>();
  Ref<GameObject> skid = o;
  world.StepSeconds(10.0);
  // Paused time does not count.
  Time::SetTimeScale(0.0f);
  // These 10 s at time scale 0 add no age: the object is at 13.9 s after the next step and 14.05 s
  // when found gone, which brackets a 14 s lifetime.
  world.StepSeconds(10.0);
  EXPECT_TRUE(skid);
  Time::SetTimeScale(1.0f);
  world.StepSeconds(3.9);
  EXPECT_TRUE(skid);
  world.StepSeconds(0.15);
  EXPECT_FALSE(skid);
}

}  // namespace
