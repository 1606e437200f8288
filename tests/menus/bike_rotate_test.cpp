// The showroom turntable: wrapping through its bikes, the label, and the spin and the rig's follow.

#include "menus/bike_rotate.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/ui/text.h"
#include "support/test_world.h"

namespace {

using namespace engine;
using menus::BikeRotate;

// Drives a turntable of five bikes in a row, at x 0, 4, 8, 12 and 16, through its Left and Right
// calls and through stepped frames. The calls change the shown bike and its label at once, while
// the spin and the rig's movement need the world to step.
class BikeRotateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    turntable = GameObject::Create("Turntable")->AddComponent<BikeRotate>();
    turntable->rotateSpeed = 90.0f;
    turntable->BikeNameUI = GameObject::Create("BikeName")->AddComponent<ui::Text>();
    for (int i = 0; i < 5; ++i) {
      GameObject* bike = GameObject::Create("Bike " + std::to_string(i));
      bike->transform()->SetPosition({4.0f * static_cast<float>(i), 0.0f, 1.0f});
      turntable->bikes.push_back(bike);
    }
    rig = GameObject::Create("Rig")->transform();
    rig->SetPosition({0.0f, 2.0f, -5.0f});
    turntable->root = rig;
  }

  testing_support::TestWorld world;
  BikeRotate* turntable = nullptr;
  Transform* rig = nullptr;
};

// Right counts down and Left counts up: from bike 0, Right wraps to 4, and Left then goes back to
// 0 and on to 1. The label is the index plus one.
TEST_F(BikeRotateTest, WrapsAtBothEndsAndLabelsTheBikeFromOne) {
  turntable->Right();
  EXPECT_EQ(turntable->currentBike, 4);
  EXPECT_EQ(turntable->BikeNameUI->text, "Motorbike 5");
  turntable->Left();
  EXPECT_EQ(turntable->currentBike, 0);
  EXPECT_EQ(turntable->BikeNameUI->text, "Motorbike 1");
  turntable->Left();
  EXPECT_EQ(turntable->currentBike, 1);
  EXPECT_EQ(turntable->BikeNameUI->text, "Motorbike 2");
}

TEST_F(BikeRotateTest, SpinsTheShownBikeAndStraightensTheOthersOnAChange) {
  world.Step(30);  // half a second at 90 degrees a second
  const Transform* first = turntable->bikes[0]->transform();
  EXPECT_NEAR(first->eulerAngles().y, 45.0f, 0.1f);
  EXPECT_EQ(turntable->bikes[1]->transform()->eulerAngles().y, 0.0f);

  turntable->Left();
  EXPECT_LT(Angle(first->rotation(), Quaternion(1, 0, 0, 0)), 1e-3f);
}

TEST_F(BikeRotateTest, RigSettlesAtItsStartOffsetFromTheShownBike) {
  world.Step();
  turntable->Left();  // bike 1 stands at x 4, z 1
  world.StepSeconds(2.0);
  // The offset is the rig's own start position, not its distance from bike 0: (0, 2, -5) added to
  // bike 1's (4, 0, 1) gives (4, 2, -4).
  EXPECT_LT(glm::distance(rig->position(), Vector3(4.0f, 2.0f, -4.0f)), 1e-3f);
}

}  // namespace
