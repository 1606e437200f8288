// The loader with its progress bar: the bar follows the load frame by frame, the load ends in the
// scene asked for, and a scene that does not exist leaves the player where they were.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scene_manager.h"
#include "engine/ui/slider.h"
#include "menus/load_script.h"
#include "support/test_world.h"

namespace load_script_test {
namespace {

using engine::GameObject;
using engine::SceneManager;

class LoadScriptProgress : public ::testing::Test {
 protected:
  LoadScriptProgress() {
    // Four stages after the builder: the load takes several frames, as a real garage does.
    for (const char* name : {"Garage", "Level1"}) {
      SceneManager::Register(name, name[0] == 'G' ? 1 : 2, [name](engine::SceneStages& stages) {
        GameObject::Create(std::string(name) + "Root");
        for (int i = 0; i < 4; ++i) stages.Add([] {});
      });
    }
    auto* root = GameObject::Create("LoadingRoot");
    loader = root->AddComponent<LoadScript>();
    loader->LoadingScene = GameObject::Create("LoadingScene");
    loader->Loading = GameObject::Create("Loading");
    bar = GameObject::Create("LoadingBar")->AddComponent<engine::ui::Slider>();
    bar->maxValue = 100.0f;
    loader->LoadingBar = bar;
    loader->LoadingScene->SetActive(false);
    loader->Loading->SetActive(false);
    world.Step();
  }

  // The bar's value every frame until the load leaves this scene.
  std::vector<float> BarUntilSceneIs(const std::string& scene) {
    std::vector<float> values;
    for (int frame = 0; frame < 30 && SceneManager::GetActiveScene().name != scene; ++frame) {
      values.push_back(bar->value());
      world.Step();
    }
    return values;
  }

  using LoadScript = menus::LoadScript;
  testing_support::TestWorld world;
  LoadScript* loader = nullptr;
  engine::ui::Slider* bar = nullptr;
};

TEST_F(LoadScriptProgress, StartloadingShowsBothScreensAndFillsTheBarOnTheWayToTheGarage) {
  loader->Startloading();
  EXPECT_TRUE(loader->Loading->activeSelf());
  EXPECT_TRUE(loader->LoadingScene->activeSelf());
  const std::vector<float> values = BarUntilSceneIs("Garage");
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Garage");
  EXPECT_NE(GameObject::Find("GarageRoot"), nullptr);
  // Percent of the load, rising frame by frame to the engine's 90 % before activation.
  ASSERT_GE(values.size(), 4u);
  EXPECT_FLOAT_EQ(values.front(), 0.0f);
  for (size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]);
  EXPECT_GT(values.back(), 50.0f);
  EXPECT_LE(values.back(), 90.0f);
}

TEST_F(LoadScriptProgress, InGameLoadEndsInTheNamedScene) {
  loader->InGameLoad("Level1");
  BarUntilSceneIs("Level1");
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Level1");
  EXPECT_EQ(GameObject::Find("GarageRoot"), nullptr);
}

TEST_F(LoadScriptProgress, LoaderThatSurvivesTheLoadHidesItsLoadingScreen) {
  // The pause menu's loader dies with its ride; one kept across loads must not leave its screen up.
  engine::DontDestroyOnLoad(loader->gameObject());
  engine::DontDestroyOnLoad(loader->LoadingScene.get());
  engine::DontDestroyOnLoad(bar->gameObject());
  loader->StartCoroutine(loader->LevelCoroutine("Level1"));
  BarUntilSceneIs("Level1");
  world.Step();
  EXPECT_FALSE(loader->LoadingScene->activeSelf());
}

TEST_F(LoadScriptProgress, UnknownSceneHidesTheLoadingScreenAndStaysPut) {
  const std::string before = SceneManager::GetActiveScene().name;
  loader->InGameLoad("Level9");
  EXPECT_FALSE(loader->LoadingScene->activeSelf());
  world.Step(3);
  EXPECT_EQ(SceneManager::GetActiveScene().name, before);
  EXPECT_TRUE(world.HasLog("Scene 'Level9' couldn't be loaded because it is not registered"));
}

TEST_F(LoadScriptProgress, LoadsWithoutItsScreensAndBar) {
  loader->LoadingScene = nullptr;
  loader->Loading = nullptr;
  loader->LoadingBar = nullptr;
  loader->Startloading();
  BarUntilSceneIs("Garage");
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Garage");
}

}  // namespace
}  // namespace load_script_test
