// The window's first scene: it moves, and its RIDE button takes the player into the ride.

#include <gtest/gtest.h>

#include "content/scene_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_simulation.h"
#include "support/test_world.h"

namespace {

using namespace engine;

TEST(Showcase, MovesAndItsRideButtonStartsTheRide) {
  testing_support::TestWorld world;
  content::RegisterScenes();
  SceneManager::LoadScene(0);
  world.Step();
  ASSERT_EQ(SceneManager::GetActiveScene().name, "Showcase");
  GameObject* car = GameObject::Find("Car 0");
  ASSERT_NE(car, nullptr);
  const float startZ = car->transform()->position().z;
  world.Step(30);
  EXPECT_GT(car->transform()->position().z, startZ);

  ui::Button* ride = ui::Find<ui::Button>("Ride");
  ASSERT_NE(ride, nullptr);
  EXPECT_TRUE(ui::Click(ride));
  world.Step(2);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Level1");
}

}  // namespace
