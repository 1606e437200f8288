// The garage's start: the screen-size capture and camera shape, the first-run defaults and their
// idempotence, markers other than 3, the coin label, and the garage's navigation and store links.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/store/pref_store.h"
#include "menus/main_menu.h"
#include "menus/pref_keys.h"
#include "platform/store_launcher.h"
#include "support/test_world.h"

namespace main_menu_test {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Screen;

// Starts the garage menu in a test world and checks what that leaves in the preferences, the coin
// label, the screen and the camera. StartGarage creates the menu, wires its label and bonus, and
// then steps the world, so the start sees the wired fields. Preferences carry from one start to
// the next: a "FirstRun" of 3 makes a later start skip the defaults and the bonus, and a complete
// stored screen size is kept. The screen belongs to the whole process, so the fixture resets it
// before and after each test.
class GarageStart : public ::testing::Test {
 protected:
  GarageStart() {
    ResetScreen();
    MakeCamera();
    platform::StoreLauncher::ClearLaunches();
  }
  ~GarageStart() override { ResetScreen(); }

  // The screen is one for the whole process; each case sets its own and leaves the default.
  static void ResetScreen() {
    // Window size and drawing resolution are separate settings, and the tests change both, so both
    // are put back.
    Screen::SetSize(1280, 720);
    Screen::SetResolution(1280, 720, false);
  }

  void MakeCamera() {
    auto* cameraObject = GameObject::Create("Main Camera");
    // The tag marks this as the main camera. A camera without it would not be the one whose shape
    // the garage sets.
    cameraObject->tag = engine::Camera::kMainCameraTag;
    camera = cameraObject->AddComponent<engine::Camera>();
  }

  // A garage scene object with its coin label, started as the scene would start it.
  menus::MainMenu* StartGarage(int startingScore = 500) {
    auto* menu = GameObject::Create("MainMenu")->AddComponent<menus::MainMenu>();
    // Set after the component was added to an active object, which still works because the bonus
    // is paid during the step below.
    menu->startingScore = startingScore;
    menu->totalCoins = GameObject::Create("TotalCoins")->AddComponent<engine::ui::Text>();
    world.Step();
    return menu;
  }

  // Members are built before the constructor's body runs, so the world is already there when
  // MakeCamera creates its object.
  testing_support::TestWorld world;
  engine::Camera* camera = nullptr;
};

TEST_F(GarageStart, FirstStartSeedsTheDefaultsFlushesAndShowsTheBonus) {
  menus::MainMenu* menu = StartGarage(500);
  // Markers count as on at exactly 3, so the defaults write 3 and not 1.
  for (const char* marker : {"FirstRun", "Music", "Level0", "DriveType0", "Vibrate", "Bike0"}) {
    EXPECT_EQ(PlayerPrefs::GetInt(marker, -1), 3) << marker;
  }
  EXPECT_EQ(PlayerPrefs::GetInt("ThrottleMode", -1), 1);
  // The fallback of -1 shows that 0 was really stored; a missing key would fail.
  EXPECT_EQ(PlayerPrefs::GetInt("Aspect", -1), 0);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.7f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("FXVolume"), 0.7f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SteerSpeed"), 14.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins", -1), 500);
  EXPECT_EQ(menu->totalCoins->text, "500");
  // Keys the block does not own stay absent.
  EXPECT_FALSE(PlayerPrefs::HasKey("CurrentBike"));
  EXPECT_FALSE(PlayerPrefs::HasKey("SteerMode"));
  // The start has to save its defaults itself, so that they are on disk even if the game is closed
  // right after.
  EXPECT_FALSE(world.prefs().HasUnsavedChanges());
}

TEST_F(GarageStart, FirstRunBonusAddsToCoinsAlreadyEarned) {
  // A fresh install's first ride (TakeInGame) comes before the first garage start.
  PlayerPrefs::SetInt("Coins", 1207);
  // The bonus is added to the balance, not written over it: 1207 + 500 = 1707.
  EXPECT_EQ(StartGarage(500)->totalCoins->text, "1707");
}

TEST_F(GarageStart, LaterStartsLeaveThePlayersValuesAlone) {
  StartGarage(500);
  // The player changes things between two launches.
  PlayerPrefs::SetInt("Coins", 120);
  PlayerPrefs::SetInt("Music", 0);
  PlayerPrefs::SetInt("ThrottleMode", 0);
  PlayerPrefs::SetFloat("FXVolume", 0.2f);
  PlayerPrefs::SetFloat("SteerSpeed", 9.0f);
  // Saved before the restart, as a closing game would leave them. "FirstRun" is still 3 from the
  // first start, so the block must be skipped.
  PlayerPrefs::Save();
  world.RestartEngine();
  // The restart took the old camera with it, so the new launch needs its own.
  MakeCamera();

  EXPECT_EQ(StartGarage(500)->totalCoins->text, "120");
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 120);
  EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("ThrottleMode", -1), 0);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("FXVolume"), 0.2f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SteerSpeed"), 9.0f);
}

TEST_F(GarageStart, FirstRunMarkerOtherThanThreeRunsTheBlockAgain) {
  // Coins and Music are reset per round so that a skipped block shows: 100 + 50 gives 150 and
  // Music goes to 3, where otherwise they would stay at 100 and 0.
  for (int stored : {0, 1, 2, 4, -3}) {
    SCOPED_TRACE(stored);
    PlayerPrefs::SetInt("FirstRun", stored);
    PlayerPrefs::SetInt("Coins", 100);
    PlayerPrefs::SetInt("Music", 0);
    StartGarage(50);
    EXPECT_EQ(PlayerPrefs::GetInt("FirstRun"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Music"), 3);
    EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 150);
  }
}

TEST(PrefMarkers, OnlyThreeReadsAsOn) {
  // This test does not use the fixture, so it brings the world the preferences live in.
  testing_support::TestWorld world;
  EXPECT_FALSE(menus::keys::Bike(3).IsOn());  // absent
  // Includes 30 and -3, which a comparison by digit or by absolute value would take for 3.
  for (int stored : {0, 1, 2, 4, 30, -3}) {
    PlayerPrefs::SetInt("Bike3", stored);
    EXPECT_FALSE(menus::keys::Bike(3).IsOn()) << stored;
  }
  PlayerPrefs::SetInt("Bike3", 3);
  EXPECT_TRUE(menus::keys::Bike(3).IsOn());
  // Indexed keys are the plain decimal index.
  menus::keys::Level(12).Set(true);
  EXPECT_EQ(PlayerPrefs::GetInt("Level12"), 3);
  menus::keys::DriveType(0).Set(false);
  // Switching a marker off stores 0 and does not delete the key, or -1 would come back.
  EXPECT_EQ(PlayerPrefs::GetInt("DriveType0", -1), 0);
}

// The window's size at the first visit is stored, whatever its shape; the camera always takes the
// shape of the picture it draws into (the garage resolution), so no window shape stretches the
// showroom, at the first visit or later.
TEST_F(GarageStart, WindowSizeIsStoredAndTheCameraKeepsThePicturesShape) {
  struct Case {
    int width, height;
  };
  // One window wider than the picture (about 2.22), one narrower (about 1.33) and one of the same
  // shape (about 1.78).
  for (const Case c : {Case{2400, 1080}, Case{1024, 768}, Case{1280, 720}}) {
    // A stored size is kept, so without deleting both keys the second round would still find 2400
    // x 1080.
    PlayerPrefs::DeleteKey("NativeWidth");
    PlayerPrefs::DeleteKey("NativeHeight");
    Screen::SetSize(c.width, c.height);
    // Drops the shape set in the previous round, so the value checked below must come from this
    // start.
    camera->ResetAspect();
    StartGarage();
    const std::string what = std::to_string(c.width) + " x " + std::to_string(c.height);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("NativeWidth"), static_cast<float>(c.width)) << what;
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("NativeHeight"), static_cast<float>(c.height)) << what;
    EXPECT_EQ(Screen::currentResolution().width, 1280) << what;
    EXPECT_EQ(Screen::currentResolution().height, 720) << what;
    EXPECT_FLOAT_EQ(camera->aspect(), 1280.0f / 720.0f) << what;

    // The next start, with the window at another shape, keeps the stored size and the picture's shape.
    Screen::SetSize(1000, 1000);
    camera->ResetAspect();
    StartGarage();
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("NativeWidth"), static_cast<float>(c.width)) << what;
    EXPECT_FLOAT_EQ(camera->aspect(), 1280.0f / 720.0f) << what;
  }
}

// Width and height are captured as a pair. Keeping the stored 1920 and adding only the height 1080
// would describe a window that did not exist.
TEST_F(GarageStart, HalfCapturedScreenSizeIsCapturedAgain) {
  PlayerPrefs::SetFloat("NativeWidth", 1920.0f);
  Screen::SetSize(2400, 1080);
  StartGarage();
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("NativeWidth"), 2400.0f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("NativeHeight"), 1080.0f);
}

TEST_F(GarageStart, GarageResolutionLeavesThePlayersWindowMode) {
  for (bool fullScreen : {false, true}) {
    // Starts from 1600 x 900 so that the switch to 1280 is visible while the window mode has to
    // stay as it was.
    Screen::SetResolution(1600, 900, fullScreen);
    StartGarage();
    EXPECT_EQ(Screen::fullScreen(), fullScreen);
    EXPECT_EQ(Screen::currentResolution().width, 1280);
  }
}

TEST_F(GarageStart, RideMusicIsRemovedAndTheStartRunsTheSame) {
  auto* music = GameObject::Create("LevelMusic(Clone)");
  // The ride's music survives scene loads, so the garage has to remove it itself. The name must
  // match exactly, "(Clone)" included: the plain "LevelMusic" object stays.
  engine::DontDestroyOnLoad(music);
  auto* other = GameObject::Create("LevelMusic");
  menus::MainMenu* menu = StartGarage(300);
  world.Step();
  EXPECT_EQ(GameObject::Find("LevelMusic(Clone)"), nullptr);
  EXPECT_NE(GameObject::Find("LevelMusic"), nullptr);
  EXPECT_TRUE(other->activeSelf());
  EXPECT_EQ(menu->totalCoins->text, "300");
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("NativeWidth"), 1280.0f);
}

TEST_F(GarageStart, StartsWithoutCameraOrLabel) {
  engine::Destroy(camera->gameObject());
  world.Step();
  // The label is left unset and the camera is gone, yet the bonus and the screen size must still
  // be stored.
  GameObject::Create("MainMenu")->AddComponent<menus::MainMenu>()->startingScore = 40;
  world.Step();
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 40);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("NativeHeight"), 720.0f);
}

TEST_F(GarageStart, PanelButtonsShowHideAndFlipAnyObject) {
  menus::MainMenu* menu = StartGarage();
  auto* panel = GameObject::Create("Panel");
  menu->SetFalse(panel);
  EXPECT_FALSE(panel->activeSelf());
  // Flips the object's own state: hidden by the call above, it is shown here and hidden again by
  // the next one.
  menu->ToggleObject(panel);
  EXPECT_TRUE(panel->activeSelf());
  menu->ToggleObject(panel);
  EXPECT_FALSE(panel->activeSelf());
  menu->SetTrue(panel);
  EXPECT_TRUE(panel->activeSelf());
  // A button wired to nothing does nothing.
  menu->SetTrue(nullptr);
  menu->ToggleObject(nullptr);
}

TEST_F(GarageStart, ExitLoadsTheTitleMenuAndLoadLevelLoadsAtOnce) {
  // The stage makes this load last more than a frame, hence the wait of up to 10 frames below.
  // Level2 has no stages and is active after one step.
  engine::SceneManager::Register("Menu", 0, [](engine::SceneStages& stages) { stages.Add([] {}); });
  engine::SceneManager::Register("Level2", 3, [](engine::SceneStages&) {});
  menus::MainMenu* menu = StartGarage();
  menu->LoadLevel("Level2");
  world.Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Level2");

  // A new menu object, because the first belonged to the scene that Level2 replaced. Exit is
  // called before this one has started, so it may not depend on the start.
  GameObject::Create("MainMenu")->AddComponent<menus::MainMenu>()->Exit();
  EXPECT_TRUE(world.StepUntil([] { return engine::SceneManager::GetActiveScene().name == "Menu"; }, 10));
}

TEST_F(GarageStart, StoreButtonsLaunchTheStorePagesWebAddresses) {
  menus::MainMenu* menu = StartGarage();
  menu->OpenAPP("com.quorvex.highwaythrottle");
  menu->OpenDeveloper("Quorvex Games");
  const auto& launches = platform::StoreLauncher::launches();
  // The constructor cleared the record, so two means these two calls. It is an assertion because
  // the lines below index both entries.
  ASSERT_EQ(launches.size(), 2u);
  EXPECT_EQ(launches[0].link, "market://details?id=com.quorvex.highwaythrottle");
  EXPECT_EQ(launches[0].address, "https://play.google.com/store/apps/details?id=com.quorvex.highwaythrottle");
  EXPECT_EQ(launches[1].link, "market://developer?id=Quorvex Games");
  // The web address encodes the space in the name as %20, while the store link above keeps it as
  // it is.
  EXPECT_EQ(launches[1].address, "https://play.google.com/store/apps/developer?id=Quorvex%20Games");
}

}  // namespace
}  // namespace main_menu_test
