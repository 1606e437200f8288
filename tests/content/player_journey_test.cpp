// The player's journey through the real scenes, headless and by widget name: a fresh install rides
// at once, the pause menu leads to the title menu and on to the garage, where a bike, a drive type
// and a level are bought and chosen; the ride that follows is paused and its controls changed, the
// garage's settings are changed, and a restart over the same data folder finds everything kept.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/bike_tuning.h"
#include "content/menu_scene.h"
#include "content/scene_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/quality_settings.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_simulation.h"
#include "menus/localization/language_handler.h"
#include "ride/bike_controller.h"
#include "ride/input_system.h"
#include "support/test_world.h"

namespace player_journey_test {
namespace {

using namespace engine;

// Bike 2 costs 12000, "ENDLESS TRAFFIC" 8000 and the desert 20000: with this and the garage's
// first run purse the player can afford all three, with a little left over.
constexpr int kCoinsBeforeTheGarage = 39500;
constexpr int kBike = 2;
constexpr int kDriveType = 1;  // traffic, no clock
constexpr int kLevel = 1;      // the desert: "Level2"
constexpr float kSteerSpeed = 20.0f;
constexpr int kSteerMode = 2;  // the on-screen wheel
constexpr float kMusicVolume = 0.3f;
constexpr int kQuality = 1;
constexpr int kGerman = 3;

std::string ActiveScene() { return SceneManager::GetActiveScene().name; }

bool Shown(const std::string& name) {
  GameObject* go = GameObject::Find(name);
  return go && go->activeInHierarchy();
}

bool Press(const std::string& button) { return ui::Click(ui::Find<ui::Button>(button)); }

std::string TextOf(const std::string& label) {
  ui::Text* text = ui::Find<ui::Text>(label);
  return text ? text->text : "<no label " + label + ">";
}

int Coins() { return PlayerPrefs::GetInt("Coins", -1); }

class PlayerJourney : public ::testing::Test {
 protected:
  void TearDown() override { Time::SetTimeScale(1.0f); }

  // As the game starts: every scene registered, then build index 0.
  void Launch() {
    content::RegisterScenes();
    SceneManager::LoadScene(content::kMenuScene);
    world.Step();
  }

  // Frames until `scene` has taken over and its first frame has run.
  bool Reaches(const std::string& scene, int frames = 600) {
    if (!world.StepUntil([&] { return ActiveScene() == scene; }, frames)) return false;
    world.Step(2);
    return true;
  }

  GameObject* RiddenBike() const { return GameObject::FindWithTag("Player"); }

  testing_support::TestWorld world;
};

TEST_F(PlayerJourney, FreshInstallRidesAtOnceAndPauseLeadsToTheTitleMenu) {
  Launch();
  ASSERT_EQ(ActiveScene(), "Menu");
  EXPECT_TRUE(Shown("LoadingScreen"));
  ASSERT_TRUE(Reaches("Level1", 120));
  ASSERT_NE(RiddenBike(), nullptr);
  EXPECT_EQ(RiddenBike()->name, content::BikeTunings()[0].name);
  EXPECT_TRUE(Shown("StartingHelp"));

  // The help lies over the ride; the pause button still answers.
  ASSERT_TRUE(Press("PauseButton"));
  EXPECT_TRUE(Shown("PausePanel"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  ASSERT_TRUE(Press("MainMenuButton"));
  EXPECT_TRUE(Shown("LoadingScreen"));
  ASSERT_TRUE(Reaches("Menu"));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_TRUE(Shown("MainMenu"));
  // The ride counted: the next launch no longer takes the detour.
  world.StepSeconds(2.0);
  EXPECT_EQ(ActiveScene(), "Menu");
}

// The steer buttons of the very first ride move the bike across the road, before the garage has
// ever seeded the stored defaults.
TEST_F(PlayerJourney, FirstRideOnAFreshInstallSteersWithTheButtons) {
  Launch();
  ASSERT_TRUE(Reaches("Level1", 120));
  ASSERT_NE(RiddenBike(), nullptr);
  world.StepSeconds(2.0);
  const float startX = RiddenBike()->transform()->position().x;
  ASSERT_TRUE(ui::PointerDown(ui::Find<ui::Button>("SteerRight")));
  world.StepSeconds(1.0);
  ui::PointerUp(ui::Find<ui::Button>("SteerRight"));
  EXPECT_GT(std::abs(RiddenBike()->transform()->position().x - startX), 0.5f)
      << "steering speed " << RiddenBike()->GetComponent<ride::BikeController>()->steerSpeed;
}

TEST_F(PlayerJourney, FromTheFirstRideThroughTheGarageAndARideToARestartWithEverythingKept) {
  const auto& bikes = content::BikeTunings();
  ASSERT_GT(bikes.size(), static_cast<size_t>(kBike));

  // Fresh install: straight into the first ride, then out to the title menu.
  Launch();
  ASSERT_TRUE(Reaches("Level1", 120));
  ASSERT_TRUE(Press("PauseButton"));
  ASSERT_TRUE(Press("MainMenuButton"));
  ASSERT_TRUE(Reaches("Menu"));

  // PLAY: the garage behind the progress bar.
  PlayerPrefs::SetInt("Coins", kCoinsBeforeTheGarage);
  ASSERT_TRUE(Press("PlayButton"));
  EXPECT_TRUE(Shown("LoadingScreen"));
  ASSERT_NE(ui::Find<ui::Slider>("LoadingBar"), nullptr);
  ASSERT_TRUE(Reaches("Garage"));
  const int purse = Coins();
  EXPECT_GT(purse, kCoinsBeforeTheGarage) << "the first visit's starting coins";
  EXPECT_EQ(TextOf("TotalCoins"), std::to_string(purse));

  // Browse to a locked bike, buy it and ride on with it.
  ASSERT_TRUE(Press("NextBike"));
  EXPECT_TRUE(Shown("BikeLock1"));
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentBike", -1), 0) << "a locked bike is not chosen";
  ASSERT_TRUE(Press("NextBike"));
  EXPECT_EQ(TextOf("BikeName"), bikes[kBike].name);
  EXPECT_EQ(TextOf("BikePrice"), std::to_string(bikes[kBike].price));
  EXPECT_FALSE(Shown("SelectBike"));
  ASSERT_TRUE(Press("BuyBike"));
  int coins = purse - bikes[kBike].price;
  EXPECT_EQ(Coins(), coins);
  EXPECT_EQ(TextOf("TotalCoins"), std::to_string(coins));
  EXPECT_FALSE(Shown("BikeLock2"));
  ASSERT_TRUE(Press("SelectBike"));
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentBike", -1), kBike);

  // A drive type bought, then confirmed.
  ASSERT_TRUE(Shown("DriveTypePanel"));
  EXPECT_TRUE(Shown("DriveTypeLock1"));
  ASSERT_TRUE(Press("DriveTypeBuy1"));
  EXPECT_LT(Coins(), coins);
  coins = Coins();
  EXPECT_FALSE(Shown("DriveTypeLock1"));
  ASSERT_TRUE(Press("DriveType1"));
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedDriveType", -1), kDriveType);

  // A level bought, then started.
  ASSERT_TRUE(Shown("LevelPanel"));
  ASSERT_TRUE(Press("LevelBuy1"));
  EXPECT_LT(Coins(), coins);
  coins = Coins();
  EXPECT_GE(coins, 0);
  EXPECT_FALSE(Shown("LevelLock1"));
  EXPECT_EQ(ActiveScene(), "Garage") << "buying only unlocks";
  ASSERT_TRUE(Press("LevelCard1"));
  EXPECT_TRUE(Shown("LoadingScreen"));
  ASSERT_TRUE(Reaches("Level" + std::to_string(kLevel + 1)));

  // The ride: the bought bike, no clock for this drive type, the balance on the HUD.
  ASSERT_NE(RiddenBike(), nullptr);
  EXPECT_EQ(RiddenBike()->name, bikes[kBike].name);
  EXPECT_FALSE(Shown("TimeTrialMenu"));
  EXPECT_EQ(TextOf("TotalScore"), std::to_string(coins));
  // The first ride was left before its help had been up for 10 seconds, so the help comes again.
  EXPECT_TRUE(Shown("StartingHelp"));

  // Pause and change the controls.
  ASSERT_TRUE(Press("PauseButton"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  ASSERT_TRUE(ui::DragSlider(ui::Find<ui::Slider>("SteerSpeedSlider"), kSteerSpeed));
  EXPECT_EQ(TextOf("SteerSpeedValue"), "20");
  EXPECT_EQ(RiddenBike()->GetComponent<ride::BikeController>()->steerSpeed, kSteerSpeed);
  ASSERT_TRUE(ui::SelectOption(ui::Find<ui::Dropdown>("SteerModeDropdown"), kSteerMode));
  auto* input = FindObjectOfType<ride::InputSystem>();
  ASSERT_NE(input, nullptr);
  EXPECT_EQ(input->steerMode, ride::SteerMode::SteeringWheel);
  ASSERT_TRUE(ui::Click(ui::Find<ui::Toggle>("KeyboardToggle")));
  world.Step();
  EXPECT_EQ(PlayerPrefs::GetInt("UseKeyboard", 0), 3);
  EXPECT_TRUE(input->useKeyboard);

  ASSERT_TRUE(Press("ResumeButton"));
  EXPECT_FALSE(Shown("PausePanel"));
  EXPECT_EQ(Time::timeScale(), 1.0f);
  world.Step(30);

  // Pause, and back to the garage.
  ASSERT_TRUE(Press("PauseButton"));
  ASSERT_TRUE(Press("GarageButton"));
  ASSERT_TRUE(Reaches("Garage"));
  coins = Coins();
  EXPECT_EQ(TextOf("TotalCoins"), std::to_string(coins));
  EXPECT_FALSE(Shown("BikeLock2")) << "the bought bike stays owned";
  // The garage always opens on the first bike; the player browses back to theirs.
  EXPECT_EQ(TextOf("BikeName"), bikes[0].name);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentBike", -1), 0);
  ASSERT_TRUE(Press("NextBike"));
  ASSERT_TRUE(Press("NextBike"));
  EXPECT_TRUE(Shown("SelectBike"));
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentBike", -1), kBike);

  // Settings: the ride's steering shown, then music volume, quality and language changed.
  ASSERT_TRUE(Press("SettingsButton"));
  world.Step();
  ASSERT_TRUE(Shown("SettingsPanel"));
  EXPECT_EQ(ui::Find<ui::Dropdown>("SteerMode")->value(), kSteerMode);
  ASSERT_TRUE(ui::DragSlider(ui::Find<ui::Slider>("MusicVolume"), kMusicVolume));
  EXPECT_NEAR(PlayerPrefs::GetFloat("MusicVolume", -1.0f), kMusicVolume, 0.02f);
  ASSERT_TRUE(ui::SelectOption(ui::Find<ui::Dropdown>("QualityDrop"), kQuality));
  EXPECT_EQ(QualitySettings::GetQualityLevel(), kQuality);
  ASSERT_TRUE(ui::SelectOption(ui::Find<ui::Dropdown>("LanguageDrop"), kGerman));
  const std::string germanSettings = menus::LanguageHandler::GetCurrentLanguageText("SETTINGS");
  const std::string germanPlay = menus::LanguageHandler::GetCurrentLanguageText("PLAY");
  EXPECT_NE(germanSettings, "SETTINGS");
  EXPECT_NE(germanPlay, "PLAY");
  EXPECT_EQ(TextOf("SettingsTitle"), germanSettings);
  ASSERT_TRUE(Press("SettingsBack"));
  EXPECT_FALSE(Shown("SettingsPanel"));

  // Back to the title menu, in German.
  ASSERT_TRUE(Press("MenuButton"));
  ASSERT_TRUE(Reaches("Menu"));
  EXPECT_EQ(TextOf("PlayButton/Label"), germanPlay);
  const float musicVolume = PlayerPrefs::GetFloat("MusicVolume", -1.0f);

  // Restart over the same data folder; a new process would start at the default quality.
  world.StopEngine();
  QualitySettings::SetQualityLevel(QualitySettings::kDefaultLevel);
  world.RestartEngine();
  Launch();
  ASSERT_EQ(ActiveScene(), "Menu");
  world.StepSeconds(2.0);
  EXPECT_EQ(ActiveScene(), "Menu") << "no first-ride detour any more";
  EXPECT_TRUE(Shown("MainMenu"));
  EXPECT_FALSE(Shown("LoadingScreen"));

  // What the title menu shows: the chosen bike on its plinth, the language, the quality.
  GameObject* showcase = GameObject::Find("ShowcaseBike");
  ASSERT_NE(showcase, nullptr);
  EXPECT_EQ(showcase->GetComponent<ride::BikeController>()->moveSpeed, bikes[kBike].moveSpeed);
  EXPECT_EQ(TextOf("PlayButton/Label"), germanPlay);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), kQuality);

  // The settings panel shows what was left.
  ASSERT_TRUE(Press("SettingsButton"));
  world.Step();
  ASSERT_TRUE(Shown("SettingsPanel"));
  EXPECT_EQ(TextOf("SettingsTitle"), germanSettings);
  EXPECT_NEAR(ui::Find<ui::Slider>("MusicVolume")->value(), musicVolume, 1e-4f);
  EXPECT_EQ(ui::Find<ui::Dropdown>("QualityDrop")->value(), kQuality);
  EXPECT_EQ(ui::Find<ui::Dropdown>("LanguageDrop")->value(), kGerman);
  EXPECT_EQ(ui::Find<ui::Dropdown>("SteerMode")->value(), kSteerMode);
  ASSERT_TRUE(Press("SettingsBack"));

  // The stored choices the next ride reads.
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentBike", -1), kBike);
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedDriveType", -1), kDriveType);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel", -1), kLevel);
  EXPECT_EQ(PlayerPrefs::GetFloat("SteerSpeed", -1.0f), kSteerSpeed);
  EXPECT_EQ(PlayerPrefs::GetInt("UseKeyboard", 0), 3);

  // The garage: the same balance (no second starting purse), the bike, drive type and level owned.
  ASSERT_TRUE(Press("PlayButton"));
  ASSERT_TRUE(Reaches("Garage"));
  EXPECT_EQ(Coins(), coins);
  EXPECT_EQ(TextOf("TotalCoins"), std::to_string(coins));
  EXPECT_FALSE(Shown("BikeLock2"));
  ASSERT_TRUE(Press("SelectBike"));
  world.Step();  // the screen starts when it first shows
  EXPECT_FALSE(Shown("DriveTypeLock1"));
  ASSERT_TRUE(Press("DriveType1"));
  world.Step();
  EXPECT_FALSE(Shown("LevelLock1"));
}

}  // namespace
}  // namespace player_journey_test
