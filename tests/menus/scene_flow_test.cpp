// Scene flow: a fresh install going straight into the first ride, later launches staying in the
// menus, and the title menu's panels, play button and ad preloading.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_manager.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/slider.h"
#include "framework/plugin_manager.h"
#include "menus/menu_manager.h"
#include "menus/take_in_game.h"
#include "support/test_world.h"

namespace scene_flow_test {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::SceneManager;

// Runs the launch scenes in a simulated world and checks which objects are shown, what is stored
// and which scene is active. The fixtures build the objects and register the target scene by name,
// so arriving there shows in the active scene's name. Stored values and references are put in
// place before the first step, because the components act on them at their start; buttons are then
// pressed by calling the menu's methods.
std::string ActiveScene() { return SceneManager::GetActiveScene().name; }

// The loading screen starts hidden, so a test that finds it shown knows the component did it.
struct FirstRide {
  testing_support::TestWorld world;
  menus::TakeInGame* take = nullptr;
  GameObject* loadingScreen = nullptr;

  FirstRide() {
    SceneManager::Register("Level1", 2, [](engine::SceneStages&) { GameObject::Create("Road"); });
    take = GameObject::Create("TakeInGame")->AddComponent<menus::TakeInGame>();
    take->time = 1.5f;
    loadingScreen = GameObject::Create("LoadingScreen");
    loadingScreen->SetActive(false);
    take->LoadingScreen = loadingScreen;
  }
};

TEST(FirstRideFlow, FreshInstallShowsLoadingResetsTheSelectionAndRidesAfterTheWait) {
  FirstRide f;
  // Left by an earlier install's data that lost its ride marker.
  PlayerPrefs::SetInt("CurrentBike", 4);
  f.world.Step();
  // The object hides itself at once, yet the wait it began still has to run out and load the
  // level.
  EXPECT_FALSE(f.take->gameObject()->activeSelf());
  EXPECT_TRUE(f.loadingScreen->activeSelf());
  // CurrentBike held 4, so 0 proves an overwrite; the fallback of -1 keeps a missing key from
  // passing as a stored 0.
  for (const char* key : {"CurrentBike", "CurrentDriveType", "CurrentLevel"}) {
    EXPECT_TRUE(PlayerPrefs::HasKey(key)) << key;
    EXPECT_EQ(PlayerPrefs::GetInt(key, -1), 0) << key;
  }
  // 1.3 s falls short of the 1.5 s wait; another 0.4 s brings it to about 1.7 s, past the wait.
  f.world.StepSeconds(1.3);
  EXPECT_NE(ActiveScene(), "Level1");
  f.world.StepSeconds(0.4);
  EXPECT_EQ(ActiveScene(), "Level1");
}

TEST(FirstRideFlow, LaterLaunchOnlyHidesItself) {
  FirstRide f;
  PlayerPrefs::SetInt("ONETIME", 1);
  f.world.Step();
  EXPECT_FALSE(f.take->gameObject()->activeSelf());
  EXPECT_FALSE(f.loadingScreen->activeSelf());
  // Presence is checked rather than value, because a reset would leave the keys behind holding 0.
  EXPECT_FALSE(PlayerPrefs::HasKey("CurrentBike"));
  EXPECT_FALSE(PlayerPrefs::HasKey("CurrentLevel"));
  f.world.StepSeconds(3.0);
  EXPECT_NE(ActiveScene(), "Level1");
}

TEST(FirstRideFlow, RideMarkerCountsByPresenceWhateverItHolds) {
  FirstRide f;
  // Read with a default of 0, this would look like a missing key; only a check for presence tells
  // them apart.
  PlayerPrefs::SetInt("ONETIME", 0);
  f.world.Step();
  EXPECT_FALSE(f.loadingScreen->activeSelf());
  f.world.StepSeconds(3.0);
  EXPECT_NE(ActiveScene(), "Level1");
}

// Counts the title menu's ad requests.
class CountingHub : public framework::PluginManager {
 public:
  int interstitials = 0;
  int rewardedVideos = 0;
  void RequestInterstitial() override { ++interstitials; }
  void RequestRewardedVideoAd() override { ++rewardedVideos; }
};

struct TitleMenu {
  testing_support::TestWorld world;
  menus::MenuManager* menu = nullptr;
  menus::LoadScript* loader = nullptr;

  TitleMenu() {
    SceneManager::Register("Garage", 1, [](engine::SceneStages& stages) {
      GameObject::Create("GarageRoot");
      stages.Add([] {});
      stages.Add([] {});
    });
    auto* root = GameObject::Create("MenuManager");
    menu = root->AddComponent<menus::MenuManager>();
    loader = root->AddComponent<menus::LoadScript>();
    loader->LoadingScene = GameObject::Create("LoadingScene");
    loader->LoadingBar = GameObject::Create("LoadingBar")->AddComponent<engine::ui::Slider>();
    menu->LoadingScript = loader;
    menu->MainMenu = GameObject::Create("MainMenu");
    menu->Settings = GameObject::Create("Settings");
    menu->Menu2 = GameObject::Create("Menu2");
    menu->LoadingScreen = GameObject::Create("LoadingScreen");
    // MainMenu is left out and stays shown, as the panel the others swap with.
    for (auto* hidden : {menu->Settings.get(), menu->Menu2.get(), menu->LoadingScreen.get(),
                         loader->LoadingScene.get()}) {
      hidden->SetActive(false);
    }
  }

  bool Shown(const engine::Ref<GameObject>& panel) const { return panel->activeSelf(); }
};

TEST(TitleMenuFlow, StartAsksTheHubToPrepareBothAdKinds) {
  testing_support::TestWorld world;
  auto* hub = GameObject::Create("PluginManager")->AddComponent<CountingHub>();
  GameObject::Create("MenuManager")->AddComponent<menus::MenuManager>();
  // Three steps with counts of exactly 1 show that the requests belong to the start and are not
  // repeated each frame.
  world.Step(3);
  EXPECT_EQ(hub->interstitials, 1);
  EXPECT_EQ(hub->rewardedVideos, 1);
}

TEST(TitleMenuFlow, StartsWithoutAHub) {
  TitleMenu t;
  t.world.Step();
  EXPECT_FALSE(framework::PluginManager::Instance);
  EXPECT_TRUE(t.Shown(t.menu->MainMenu));
}

TEST(TitleMenuFlow, PanelButtonsSwapWithTheMainPanel) {
  TitleMenu t;
  t.world.Step();
  t.menu->OpenSettings();
  EXPECT_TRUE(t.Shown(t.menu->Settings));
  EXPECT_FALSE(t.Shown(t.menu->MainMenu));
  t.menu->CloseSettings();
  EXPECT_FALSE(t.Shown(t.menu->Settings));
  EXPECT_TRUE(t.Shown(t.menu->MainMenu));
  t.menu->OpenMenu2();
  EXPECT_TRUE(t.Shown(t.menu->Menu2));
  EXPECT_FALSE(t.Shown(t.menu->MainMenu));
  t.menu->CloseMenu2();
  EXPECT_FALSE(t.Shown(t.menu->Menu2));
  EXPECT_TRUE(t.Shown(t.menu->MainMenu));
}

TEST(TitleMenuFlow, PlayShowsTheLoadingScreenAndEndsInTheGarage) {
  TitleMenu t;
  t.world.Step();
  t.menu->Play();
  // No step lies between Play and these checks, so both screens must appear during the call
  // itself.
  EXPECT_TRUE(t.Shown(t.menu->LoadingScreen));
  EXPECT_TRUE(t.loader->LoadingScene->activeSelf());
  EXPECT_TRUE(t.world.StepUntil([] { return ActiveScene() == "Garage"; }, 10));
  EXPECT_NE(GameObject::Find("GarageRoot"), nullptr);
}

TEST(TitleMenuFlow, PlayWithoutALoaderOnlyShowsTheLoadingScreen) {
  TitleMenu t;
  // The LoadScript component stays on the object; clearing the menu's reference is enough to keep
  // Play from loading the garage.
  t.menu->LoadingScript = nullptr;
  t.world.Step();
  t.menu->Play();
  EXPECT_TRUE(t.Shown(t.menu->LoadingScreen));
  t.world.Step(5);
  EXPECT_NE(ActiveScene(), "Garage");
}

}  // namespace
}  // namespace scene_flow_test
