// The garage's level, drive-type and mode screens: locks and prices on opening, purchases, which
// choices start or confirm, the ride scene each level loads, and the mode screen's two settings.

#include "menus/level_select.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/overlay/overlay.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "menus/game_mode.h"
#include "menus/level_type.h"
#include "support/test_world.h"

namespace {

using namespace engine;

// Three levels priced 0, 4000, 9000 and four drive types priced 0, 2000, 3000, 4000.
const std::vector<int> kLevelPrices{0, 4000, 9000};
const std::vector<int> kDrivePrices{0, 2000, 3000, 4000};

// Each screen's row: one highlight, lock, price label and buy button per item.
struct Row {
  // The screens get copies of these lists but share the objects in them, so a test reads a
  // screen's effect straight from its row. An item added to a list has to go in before the screen
  // is opened.
  std::vector<Ref<GameObject>> icons, locks, buys;
  std::vector<Ref<ui::Text>> prices;
  explicit Row(const std::string& prefix, size_t items) {
    for (size_t i = 0; i < items; ++i) {
      const std::string n = prefix + std::to_string(i);
      icons.push_back(GameObject::Create(n + "Icon"));
      locks.push_back(GameObject::Create(n + "Lock"));
      buys.push_back(GameObject::Create(n + "Buy"));
      prices.push_back(GameObject::Create(n + "Price")->AddComponent<ui::Text>());
    }
  }
};

// A null reference counts as hidden, so a check that something is not shown also passes when the
// object was never set.
bool Shown(const Ref<GameObject>& object) { return object && object->activeSelf(); }
// The default of -1 tells a key that was never written from one that holds 0.
int Stored(const std::string& key) { return PlayerPrefs::GetInt(key, -1); }

class GarageScreens : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ride scenes that only need a name, with enough stages that the bar has something to show.
    for (const char* name : {"Level1", "Level2", "Level3"}) {
      // The current scene count serves as the build index, so each ride scene is appended after
      // those already registered.
      SceneManager::Register(name, SceneManager::sceneCountInBuildSettings(), [](SceneStages& stages) {
        for (int i = 0; i < 4; ++i) stages.Add([] {});
      });
    }
    // What a fresh install's first garage start leaves.
    PlayerPrefs::SetInt("Level0", 3);
    // A stored 3 marks an item as owned. With 0 or no key at all it is locked, which is how the
    // other items of both rows start.
    PlayerPrefs::SetInt("DriveType0", 3);
  }

  // The screen's fields are set only after AddComponent, so its labels, locks and buttons can be
  // filled no earlier than the world.Step at the end. The coins are stored before that step for
  // the same reason.
  menus::LevelSelect* OpenLevels(int coins) {
    PlayerPrefs::SetInt("Coins", coins);
    auto* screen = GameObject::Create("LevelSelect")->AddComponent<menus::LevelSelect>();
    screen->selectionIcons = levels.icons;
    screen->locks = levels.locks;
    screen->BuyBtns = levels.buys;
    screen->levelPriceTexts = levels.prices;
    screen->levelPrices = kLevelPrices;
    screen->CoinsText = GameObject::Create("Coins")->AddComponent<ui::Text>();
    screen->Loading = GameObject::Create("Loading");
    screen->Loading->SetActive(false);
    screen->LoadingScene = GameObject::Create("LoadingScene");
    screen->LoadingScene->SetActive(false);
    screen->LoadingBar = GameObject::Create("LoadingBar")->AddComponent<ui::Slider>();
    // The bar is given percent, up to 90 before the scene changes, so its range has to reach 100.
    screen->LoadingBar->maxValue = 100.0f;
    world.Step();
    return screen;
  }

  menus::LevelType* OpenDriveTypes(int coins) {
    PlayerPrefs::SetInt("Coins", coins);
    auto* screen = GameObject::Create("LevelType")->AddComponent<menus::LevelType>();
    screen->selectionIcons = drives.icons;
    screen->locks = drives.locks;
    screen->buyBtns = drives.buys;
    screen->itemPriceTexts = drives.prices;
    screen->itemPrices = kDrivePrices;
    screen->CoinsText = GameObject::Create("Coins")->AddComponent<ui::Text>();
    // Starts hidden, so that its appearing shows that a drive type was confirmed.
    screen->nextMenu = GameObject::Create("LevelPanel");
    screen->nextMenu->SetActive(false);
    world.Step();
    return screen;
  }

  // The scene active a few frames on: a load takes the builder's stages and then one more frame.
  std::string SceneAfterLoad() {
    // Four stages and the one further frame make five, so eight frames leave room to spare. The
    // same wait serves to show that no load was started, when the garage is still the active scene
    // afterwards.
    world.Step(8);
    return SceneManager::GetActiveScene().name;
  }

  // The world has to stay the first member: the garage's name is read from its active scene, and
  // both rows create their objects in it while the fixture is being built, before SetUp runs.
  testing_support::TestWorld world;
  const std::string garage = SceneManager::GetActiveScene().name;
  Row levels{"Level", 3};
  Row drives{"Drive", 4};
};

TEST_F(GarageScreens, FreshLevelScreenOwnsLevelZeroAndStartsItAtOnce) {
  menus::LevelSelect* screen = OpenLevels(1200);
  EXPECT_EQ(screen->CoinsText->text, "1200");
  EXPECT_FALSE(Shown(levels.locks[0]));
  EXPECT_TRUE(Shown(levels.locks[1]));
  EXPECT_TRUE(Shown(levels.locks[2]));
  EXPECT_FALSE(Shown(levels.buys[0]));
  EXPECT_EQ(levels.prices[2]->text, "9000");
  EXPECT_TRUE(Shown(levels.icons[0]));

  screen->SelectLevel(0);
  EXPECT_TRUE(Shown(screen->Loading));
  EXPECT_TRUE(Shown(screen->LoadingScene));
  // Scene names count from one but levels and their stored keys from zero. Level 0 is owned
  // through the key "Level0" and rides in the scene "Level1", while the key "Level1" belongs to
  // the level that rides in "Level2".
  EXPECT_EQ(SceneAfterLoad(), "Level1");
}

// On opening, a buy button shows exactly on the locked items, the highlighted one or not; an owned
// item never offers one to press.
TEST_F(GarageScreens, OpeningShowsBuyOnlyOnLockedItems) {
  struct Case {
    bool owned;
    bool current;
  };
  for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    const std::string what = std::string(c.owned ? "owned" : "locked") + (c.current ? ", current" : ", not current");
    PlayerPrefs::SetInt("Level1", c.owned ? 3 : 0);
    PlayerPrefs::SetInt("DriveType1", c.owned ? 3 : 0);
    PlayerPrefs::SetInt("CurrentLevel", c.current ? 1 : 0);
    PlayerPrefs::SetInt("CurrentDriveType", c.current ? 1 : 0);
    // As built: every buy button visible.
    for (const auto& buy : levels.buys) buy->SetActive(true);
    // With the buttons visible beforehand, a hidden one can only be the work of the screen's
    // opening.
    for (const auto& buy : drives.buys) buy->SetActive(true);
    // The screen has already had its first frame inside OpenLevels, so the row keeps what opening
    // did to it after the screen is destroyed, and the next case starts with a new screen on the
    // same row.
    Destroy(OpenLevels(0)->gameObject());
    Destroy(OpenDriveTypes(0)->gameObject());
    EXPECT_EQ(Shown(levels.buys[1]), !c.owned) << "level 1, " << what;
    EXPECT_EQ(Shown(drives.buys[1]), !c.owned) << "drive type 1, " << what;
    // Item 0 is owned, current or not; the rest are locked.
    EXPECT_FALSE(Shown(levels.buys[0])) << what;
    EXPECT_FALSE(Shown(drives.buys[0])) << what;
    EXPECT_TRUE(Shown(levels.buys[2])) << what;
    EXPECT_TRUE(Shown(drives.buys[3])) << what;
  }
}

TEST_F(GarageScreens, LoadingBarShowsTheLoadsProgressInPercent) {
  menus::LevelSelect* screen = OpenLevels(0);
  screen->SelectLevel(0);
  float highest = 0.0f;
  ui::Slider* bar = screen->LoadingBar.get();
  world.StepUntil([&] {
    // The scene is checked before the bar is read, because the bar belongs to the garage and must
    // not be touched once the ride scene has replaced it.
    if (SceneManager::GetActiveScene().name != garage) return true;
    highest = std::max(highest, bar->value());
    return false;
  });
  // Four stages take the load to 90 percent before the scene takes over.
  EXPECT_GT(highest, 50.0f);
  EXPECT_LE(highest, 90.0f);
}

// Buying and starting are separate presses for a locked level. The purchase takes 9000 of the
// 10000 coins, stores the ownership mark and makes level 2 the current one, yet the garage stays
// active until SelectLevel is called on the level now owned.
TEST_F(GarageScreens, BuyingALevelUnlocksItWithoutStartingItAndChoosingItThenLoadsItsScene) {
  menus::LevelSelect* screen = OpenLevels(10000);
  screen->BuySelectedLevel(2);
  EXPECT_FALSE(Shown(levels.locks[2]));
  EXPECT_FALSE(Shown(levels.buys[2]));
  EXPECT_EQ(Stored("Level2"), 3);
  EXPECT_EQ(Stored("Coins"), 1000);
  EXPECT_EQ(screen->CoinsText->text, "1000");
  EXPECT_EQ(Stored("CurrentLevel"), 2);
  EXPECT_FALSE(Shown(screen->Loading));
  EXPECT_EQ(SceneAfterLoad(), garage);

  screen->SelectLevel(2);
  EXPECT_EQ(SceneAfterLoad(), "Level3");
}

TEST_F(GarageScreens, BuyingAnOwnedLevelStartsItAndSpendsNothing) {
  PlayerPrefs::SetInt("Level1", 3);
  menus::LevelSelect* screen = OpenLevels(5000);
  // On an owned level the buy call acts like choosing it: the 5000 coins stay and level 1 loads
  // its scene, "Level2".
  screen->BuySelectedLevel(1);
  EXPECT_EQ(Stored("Coins"), 5000);
  EXPECT_EQ(Stored("CurrentLevel"), 1);
  EXPECT_EQ(SceneAfterLoad(), "Level2");
}

TEST_F(GarageScreens, LockedLevelWithTooFewCoinsIsOnlyHighlighted) {
  menus::LevelSelect* screen = OpenLevels(3999);
  PlayerPrefs::SetInt("Coins", 3998);  // a balance that changed since the screen opened
  screen->BuySelectedLevel(1);
  EXPECT_TRUE(Shown(levels.icons[1]));
  EXPECT_FALSE(Shown(levels.icons[0]));
  EXPECT_TRUE(Shown(levels.buys[1]));
  EXPECT_TRUE(Shown(levels.locks[1]));
  EXPECT_EQ(Stored("Level1"), -1);
  EXPECT_EQ(Stored("CurrentLevel"), -1);
  // The label goes from 3999 to 3998, so the press reads the balance from the store again instead
  // of keeping the one from opening. Both amounts are below the price of 4000.
  EXPECT_EQ(screen->CoinsText->text, "3998");
  EXPECT_EQ(Overlay::Get().currentToast(), "Not enough coins") << "the player is told why nothing was bought";
  EXPECT_FALSE(Shown(screen->Loading));
  EXPECT_EQ(SceneAfterLoad(), garage);
}

// A level whose ride scene is missing from the build is not started: no loading screen, one line.
TEST_F(GarageScreens, LevelWithoutARideSceneStaysInTheGarage) {
  PlayerPrefs::SetInt("Level3", 3);
  // Added before OpenLevels, which copies the lists. Only the locks gain a fourth entry; icons,
  // prices and buy buttons still have three.
  levels.locks.push_back(GameObject::Create("Level3Lock"));
  menus::LevelSelect* screen = OpenLevels(0);
  screen->SelectLevel(3);
  // The choice is stored even though no ride can start for it.
  EXPECT_EQ(Stored("CurrentLevel"), 3);
  EXPECT_FALSE(Shown(screen->Loading));
  EXPECT_TRUE(world.HasLog("the ride scene \"Level4\" is not in this build", LogLevel::Error));
  EXPECT_EQ(SceneAfterLoad(), garage);
}

TEST_F(GarageScreens, StoredLevelBeyondTheRowOpensOnLevelZero) {
  PlayerPrefs::SetInt("CurrentLevel", 7);
  menus::LevelSelect* screen = OpenLevels(0);
  EXPECT_EQ(screen->currentID, 0);
  EXPECT_TRUE(Shown(levels.icons[0]));
  EXPECT_TRUE(world.HasLog("LevelSelect: stored level 7 does not exist"));
}

// Two keys are at work: CurrentDriveType follows the purchase, while SelectedDriveType is written
// only when an owned type is confirmed. The purchase leaves 2500 - 2000 = 500 coins and keeps the
// screen open; the SelectItem that follows hides it and shows the next one.
TEST_F(GarageScreens, DriveTypeBoughtThenConfirmedGoesToTheNextScreen) {
  menus::LevelType* screen = OpenDriveTypes(2500);
  EXPECT_TRUE(Shown(drives.locks[1]));
  EXPECT_EQ(drives.prices[1]->text, "2000");

  screen->BuySelectedItem(1);
  EXPECT_EQ(Stored("DriveType1"), 3);
  EXPECT_EQ(Stored("Coins"), 500);
  EXPECT_EQ(Stored("CurrentDriveType"), 1);
  EXPECT_FALSE(Shown(drives.locks[1]));
  // Not confirmed by the purchase.
  EXPECT_EQ(Stored("SelectedDriveType"), -1);
  EXPECT_FALSE(Shown(screen->nextMenu));
  EXPECT_TRUE(screen->gameObject()->activeSelf());

  screen->SelectItem(1);
  EXPECT_EQ(Stored("SelectedDriveType"), 1);
  EXPECT_TRUE(Shown(screen->nextMenu));
  EXPECT_FALSE(screen->gameObject()->activeSelf());
}

TEST_F(GarageScreens, LockedDriveTypeIsOnlyHighlightedAndAnOwnedOneConfirmsForFree) {
  menus::LevelType* screen = OpenDriveTypes(100);
  screen->SelectItem(3);
  EXPECT_TRUE(Shown(drives.icons[3]));
  EXPECT_TRUE(Shown(drives.buys[3]));
  EXPECT_EQ(Overlay::Get().currentToast(), "") << "choosing is not buying";
  screen->BuySelectedItem(3);
  EXPECT_EQ(Overlay::Get().currentToast(), "Not enough coins");
  EXPECT_EQ(Stored("SelectedDriveType"), -1);
  EXPECT_TRUE(screen->gameObject()->activeSelf());

  // Type 0 is owned, so its buy call confirms it and moves on, with the 100 coins untouched.
  screen->BuySelectedItem(0);
  EXPECT_EQ(Stored("Coins"), 100);
  EXPECT_EQ(Stored("SelectedDriveType"), 0);
  EXPECT_EQ(Stored("CurrentDriveType"), 0);
  EXPECT_TRUE(Shown(screen->nextMenu));
}

class ModeScreen : public GarageScreens {
 protected:
  menus::GameMode* Open() {
    auto* mode = GameObject::Create("GameMode")->AddComponent<menus::GameMode>();
    mode->loading = GameObject::Create("ModeLoading");
    mode->loading->SetActive(false);
    // The list starts at "Level2" so that its first entry differs from the scene of level 0.
    // Difficulty 2 loading "Level2" therefore shows the first entry being used, whatever the
    // difficulty.
    mode->levelNames = {"Level2", "Level3"};
    mode->realisticControl = GameObject::Create("Realistic")->AddComponent<ui::Toggle>();
    mode->realisticControl->onValueChanged.AddListener([mode](bool) { mode->SetRealisticControl(); });
    world.Step();
    return mode;
  }
};

TEST_F(ModeScreen, SelectDifficultyStoresItAndAlwaysLoadsTheFirstScene) {
  menus::GameMode* mode = Open();
  mode->SelectDifficulty(2);
  EXPECT_EQ(Stored("Difficulty"), 2);
  EXPECT_TRUE(Shown(mode->loading));
  EXPECT_EQ(SceneAfterLoad(), "Level2");
}

// A start pressed again while its ride loads changes nothing: one load, of the first press's choice.
TEST_F(ModeScreen, SecondStartPressWhileLoadingIsIgnored) {
  struct Case {
    const char* name;
    std::function<void()> pressTwice;
    const char* ride;
    int difficulty;  // -1: not stored
  };
  const Case cases[] = {
      {"level card twice",
       [this] {
         menus::LevelSelect* screen = OpenLevels(0);
         screen->SelectLevel(0);
         // One frame passes between the presses, so the second one meets a load that has begun
         // but, with four stages to go through, is not finished.
         world.Step();
         screen->SelectLevel(0);
       },
       "Level1", -1},
      {"level card, then its buy button",
       [this] {
         menus::LevelSelect* screen = OpenLevels(0);
         screen->SelectLevel(0);
         world.Step();
         screen->BuySelectedLevel(0);
       },
       "Level1", -1},
      {"difficulty twice",
       [this] {
         menus::GameMode* mode = Open();
         mode->SelectDifficulty(2);
         world.Step();
         mode->SelectDifficulty(3);
       },
       "Level2", 2},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh engine, so what SetUp and the fixture prepared is made again: the
    // ride scenes are registered and the level row rebuilt. The drive row is left out because no
    // case here opens that screen. Difficulty is deleted so that -1 means this case did not store
    // it.
    world.RestartEngine();
    PlayerPrefs::DeleteKey("Difficulty");
    SetUp();
    levels = Row{"Level", 3};
    int loads = 0;
    // Registered after the restart and before the presses, so that it counts the loads of this
    // case only.
    SceneManager::AddSceneLoaded([&loads](const SceneInfo&) { ++loads; });
    c.pressTwice();
    EXPECT_EQ(SceneAfterLoad(), c.ride) << c.name;
    // Eight more frames give a second load, had one been queued behind the first, time to finish
    // and be counted.
    world.Step(8);
    EXPECT_EQ(loads, 1) << c.name;
    EXPECT_EQ(Stored("Difficulty"), c.difficulty) << c.name;
  }
}

TEST_F(ModeScreen, RealisticControlShowsTheStoredMarkAndStoresTheFinalStateOfTheFrame) {
  // Only 3 shows as on. The 1 matters because the screen itself writes 0 or 3: if opening the
  // screen counted as a change, the 1 would be overwritten.
  for (int stored : {1, 3}) {
    PlayerPrefs::SetInt("RealisticControl", stored);
    menus::GameMode* mode = Open();
    EXPECT_EQ(mode->realisticControl->isOn(), stored == 3) << "stored " << stored;
    // Showing the stored state is not a change.
    EXPECT_EQ(Stored("RealisticControl"), stored);
    Destroy(mode->gameObject());
  }

  menus::GameMode* mode = Open();
  mode->realisticControl->SetIsOn(false);
  mode->realisticControl->SetIsOn(true);
  EXPECT_EQ(Stored("RealisticControl"), 3);  // not written yet: still the old mark
  // The toggle was on a moment before in this same frame, but only its last state counts, so the
  // step stores 0.
  mode->realisticControl->SetIsOn(false);
  world.Step();
  EXPECT_EQ(Stored("RealisticControl"), 0);
  mode->realisticControl->SetIsOn(true);
  world.Step();
  EXPECT_EQ(Stored("RealisticControl"), 3);
}

}  // namespace
