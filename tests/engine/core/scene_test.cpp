// Scene loading: blocking loads a frame later, asynchronous loads with progress, persistent objects.

#include <gtest/gtest.h>

#include "engine/core/scene_manager.h"
#include "support/test_world.h"
#include "support/recorder.h"

using namespace engine;
using testing_support::Journal;
using testing_support::MakeRecorded;
using testing_support::TestWorld;

namespace {

// Each test builds a fixture that registers two scene builders and two listeners, asks
// SceneManager for a load, then steps the world so that the load can happen. Builders write object
// lifecycle lines to the journal, while the listeners write scene changes to events, so order can
// be checked from either list. The registered lambdas hold the fixture's address, so it must stay
// in place while the world runs.
struct SceneFixture {
  Journal journal;  // outlives the world, whose teardown still writes to it
  // Declared before the world for the same reason as the journal: the listeners below push into
  // it, and members are destroyed in reverse order.
  std::vector<std::string> events;
  TestWorld world;
  SceneFixture() {
    SceneManager::Register("Menu", 1, [this](SceneStages&) { MakeRecorded("MenuManager", journal); });
    SceneManager::Register("Level1", 2, [this](SceneStages& stages) {
      MakeRecorded("GameManager", journal);
      // Three more stages, so an asynchronous load takes several frames.
      for (int i = 0; i < 3; ++i) {
        // The index is captured by value because the stage runs after the builder's loop has
        // ended; a reference to it would dangle.
        stages.Add([this, i] { MakeRecorded("Segment" + std::to_string(i), journal); });
      }
    });
    SceneManager::AddSceneLoaded([this](const SceneInfo& s) { events.push_back("loaded " + s.name); });
    SceneManager::AddSceneUnloaded([this](const SceneInfo& s) { events.push_back("unloaded " + s.name); });
  }
};

TEST(Scenes, BlockingLoadTakesEffectNextFrame) {
  SceneFixture f;
  SceneManager::LoadScene("Menu");
  EXPECT_EQ(SceneManager::GetActiveScene().name, "");
  f.world.Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 1);
  ASSERT_NE(GameObject::Find("MenuManager"), nullptr);

  // Loads by build index this time: 2 is the index Level1 was registered with.
  SceneManager::LoadScene(2);
  f.world.Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Level1");
  EXPECT_EQ(GameObject::Find("MenuManager"), nullptr);
  EXPECT_NE(GameObject::Find("Segment2"), nullptr);
  // The first load unloads nothing that is reported, and on the second the unload comes before the
  // load.
  EXPECT_EQ(f.events, (std::vector<std::string>{"loaded Menu", "unloaded Menu", "loaded Level1"}));
  // The old scene is torn down before the new one wakes up.
  auto& l = f.journal.lines;
  // Turns a journal line into its index. A line that is absent gets the list's size, so a missing
  // OnDestroy fails the comparison below.
  auto pos = [&](const std::string& s) { return std::find(l.begin(), l.end(), s) - l.begin(); };
  EXPECT_LT(pos("MenuManager.OnDestroy"), pos("GameManager.Awake"));
  EXPECT_EQ(f.world.engine().scenesVisited(), (std::vector<std::string>{"Menu", "Level1"}));
}

TEST(Scenes, AsyncLoadReportsRealProgress) {
  SceneFixture f;
  auto op = SceneManager::LoadSceneAsync("Level1");
  ASSERT_TRUE(op);
  std::vector<float> progress;
  // The limit of 20 frames ends the loop if the operation never finishes; the size check below
  // then fails instead of the test hanging.
  while (!op->isDone() && progress.size() < 20) {
    f.world.Step();
    progress.push_back(op->progress());
  }
  // Builder, three stages, then activation.
  ASSERT_EQ(progress.size(), 5u);
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
  // Index 3 is the frame of the last stage, after the builder and two earlier stages. Loading tops
  // out at 0.9, and activation supplies the rest.
  EXPECT_FLOAT_EQ(progress[3], 0.9f);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Level1");
  // Nothing of the scene woke up before it was complete.
  EXPECT_EQ(f.journal.Filter("Awake").front(), "GameManager.Awake");
  // One GameManager and three Segment objects.
  EXPECT_EQ(f.journal.Filter("Awake").size(), 4u);
}

TEST(Scenes, AsyncLoadWaitsForActivation) {
  SceneFixture f;
  auto op = SceneManager::LoadSceneAsync("Menu");
  op->allowSceneActivation = false;
  // Menu has a builder and no further stages, so ten frames are far more than it needs; only the
  // flag holds it back.
  f.world.Step(10);
  EXPECT_FALSE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_EQ(GameObject::Find("MenuManager"), nullptr);  // built but not yet part of the world
  op->allowSceneActivation = true;
  f.world.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_NE(GameObject::Find("MenuManager"), nullptr);
}

TEST(Scenes, PersistentObjectsSurviveLoads) {
  SceneFixture f;
  SceneManager::LoadScene("Menu");
  f.world.Step();
  GameObject* hub = GameObject::Create("PluginManager");
  // Only the parent is marked persistent below; the child has to survive through the hierarchy.
  GameObject* handler = GameObject::Create("Handler", hub->transform());
  DontDestroyOnLoad(hub);
  // A Ref tests false once its object is destroyed, which a raw pointer could not show.
  Ref<GameObject> menuObject = GameObject::Find("MenuManager");
  SceneManager::LoadScene("Level1");
  f.world.Step();
  EXPECT_FALSE(menuObject);
  EXPECT_EQ(GameObject::Find("PluginManager"), hub);
  EXPECT_EQ(GameObject::Find("Handler"), handler);
  EXPECT_EQ(hub->scene(), f.world.engine().persistentScene());
}

TEST(Scenes, UnknownScenesAreLoggedAndIgnored) {
  SceneFixture f;
  SceneManager::LoadScene("Menu");
  f.world.Step();
  SceneManager::LoadScene("Level9");
  SceneManager::LoadScene(42);
  // An unknown scene still gives an operation, already finished, so a caller waiting on isDone
  // doesn't wait forever.
  auto op = SceneManager::LoadSceneAsync("Nowhere");
  f.world.Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Menu");
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(f.world.HasLog("'Level9' couldn't be loaded", LogLevel::Error));
  EXPECT_TRUE(f.world.HasLog("'#42' couldn't be loaded", LogLevel::Error));
}

TEST(Scenes, ObjectsMadeByTemplatesDuringABuildWaitForTheScene) {
  SceneFixture f;
  int awakeBeforeComplete = 0;
  SceneManager::Register("Garage", 3, [&](SceneStages&) {
    Prefab showroom = [&] { return MakeRecorded("Showroom", f.journal)->gameObject(); };
    Instantiate(showroom);
    // Counted inside the builder, straight after Instantiate, to catch an Awake that ran too
    // early. The final check then expects both objects to wake in creation order.
    awakeBeforeComplete = static_cast<int>(f.journal.Filter("Awake").size());
    MakeRecorded("BikeSelect", f.journal);
  });
  SceneManager::LoadScene("Garage");
  f.world.Step();
  EXPECT_EQ(awakeBeforeComplete, 0);
  EXPECT_EQ(f.journal.Filter("Awake"), (std::vector<std::string>{"Showroom.Awake", "BikeSelect.Awake"}));
}

}  // namespace
