// The real title menu, headless: a fresh install rides at once; later launches show the bike and
// the menu, whose panels open and close and whose PLAY button loads the garage with progress.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "content/menu_scene.h"
#include "content/scene_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_simulation.h"
#include "ride/bike_controller.h"
#include "support/test_world.h"

namespace menu_scene_test {
namespace {

using namespace engine;

// Runs the title menu scene frame by frame and checks which panels are visible and which scene is
// active. The stored ONETIME key decides the path: without it the menu passes on to Level1, with
// it the menu stays and its buttons can be worked. Open must come first in each test, since it
// registers the scenes and loads the menu.
std::string ActiveScene() { return SceneManager::GetActiveScene().name; }

// An active object under an inactive parent counts as hidden, and so does one that does not exist;
// a false result alone does not prove that the panel was built.
bool Shown(const char* name) {
  GameObject* go = GameObject::Find(name);
  return go && go->activeInHierarchy();
}

bool Press(const char* button) { return ui::Click(ui::Find<ui::Button>(button)); }

class MenuScene : public ::testing::Test {
 protected:
  void Open(bool rodeBefore) {
    if (rodeBefore) PlayerPrefs::SetInt("ONETIME", 1);
    content::RegisterScenes();
    SceneManager::LoadScene(content::kMenuScene);
    world.Step();
    ASSERT_EQ(ActiveScene(), "Menu");
  }

  testing_support::TestWorld world;
};

TEST_F(MenuScene, FreshInstallGoesStraightIntoTheFirstRide) {
  Open(false);
  world.Step();
  EXPECT_TRUE(Shown("LoadingScreen"));
  // The fallback of -1 tells a stored bike 0 from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentBike", -1), 0);
  EXPECT_TRUE(world.StepUntil([] { return ActiveScene() == "Level1"; }, 120));
}

TEST_F(MenuScene, LaterLaunchShowsTheTurningBikeStandingStill) {
  Open(true);
  world.Step();
  EXPECT_TRUE(Shown("MainMenu"));
  EXPECT_FALSE(Shown("LoadingScreen"));
  GameObject* bike = GameObject::Find("ShowcaseBike");
  ASSERT_NE(bike, nullptr);
  EXPECT_FALSE(bike->GetComponent<ride::BikeController>()->enabled());
  const Vector3 bikeAt = bike->transform()->position();
  const Vector3 cameraAt = Camera::main()->transform()->position();
  world.Step(60);
  // Over the same 60 frames the camera must travel more than 0.5 units and the bike less than
  // 0.01, so the turning view comes from the camera.
  EXPECT_GT(glm::distance(Camera::main()->transform()->position(), cameraAt), 0.5f);
  EXPECT_LT(glm::distance(bike->transform()->position(), bikeAt), 0.01f);
  EXPECT_NE(ActiveScene(), "Level1");
}

TEST_F(MenuScene, SettingsAndMorePanelsOpenAndComeBack) {
  Open(true);
  world.Step();
  ASSERT_TRUE(Press("SettingsButton"));
  world.Step();
  EXPECT_TRUE(Shown("SettingsPanel"));
  EXPECT_FALSE(Shown("MainMenu"));
  ASSERT_TRUE(Press("SettingsBack"));
  world.Step();
  EXPECT_FALSE(Shown("SettingsPanel"));
  EXPECT_TRUE(Shown("MainMenu"));

  ASSERT_TRUE(Press("MoreButton"));
  world.Step();
  EXPECT_TRUE(Shown("Menu2"));
  EXPECT_FALSE(Shown("MainMenu"));
  ASSERT_TRUE(Press("MoreBack"));
  world.Step();
  EXPECT_FALSE(Shown("Menu2"));
  EXPECT_TRUE(Shown("MainMenu"));
}

TEST_F(MenuScene, PlayLoadsTheGarageBehindTheProgressBar) {
  Open(true);
  world.Step();
  ASSERT_TRUE(Press("PlayButton"));
  // Checked before any frame runs: the loading screen has to appear within the click.
  EXPECT_TRUE(Shown("LoadingScreen"));
  EXPECT_TRUE(Shown("Loading"));
  EXPECT_TRUE(Shown("LoadingScene"));
  ui::Slider* bar = ui::Find<ui::Slider>("LoadingBar");
  ASSERT_NE(bar, nullptr);
  float highest = 0.0f;
  EXPECT_TRUE(world.StepUntil(
      [&] {
        // The bar belongs to the menu scene, so it is read only while that scene is active; after
        // the switch the pointer would refer to a destroyed widget. The highest value is kept
        // because only some visible progress matters.
        if (ActiveScene() == "Menu") highest = std::max(highest, bar->value());
        return ActiveScene() == "Garage";
      },
      600));
  EXPECT_GT(highest, 0.0f);
  EXPECT_NE(GameObject::Find("MainMenu"), nullptr);  // the garage's own screen logic
  // Both scenes have a "MainMenu", so it is the missing MenuManager that shows the menu scene was
  // unloaded.
  EXPECT_EQ(GameObject::Find("MenuManager"), nullptr);
}

}  // namespace
}  // namespace menu_scene_test
