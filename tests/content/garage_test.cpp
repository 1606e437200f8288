// The real garage, headless, worked through its widgets: a still showroom bike on the turning
// table, a bike bought and chosen, a drive type bought and confirmed, a level started, and the ride
// that follows on the chosen bike; the quick ride, the settings and the way back to the menu.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "accounts/google_play_games_handler.h"
#include "content/bike_tuning.h"
#include "content/level_theme.h"
#include "content/scene_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/overlay/overlay.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/render_service.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_simulation.h"
#include "framework/deployment.h"
#include "framework/main_thread.h"
#include "framework/plugin_manager.h"
#include "menus/localization/language_handler.h"
#include "platform/games_sandbox.h"
#include "ride/bike_controller.h"
#include "ride/vehicle_audio.h"
#include "support/test_world.h"
#include "text_ink.h"

namespace garage_test {
namespace {

using namespace engine;
using content_test_support::InkOf;
using content_test_support::Overlap;
using content_test_support::Within;

std::string ActiveScene() { return SceneManager::GetActiveScene().name; }

bool Shown(const char* name) {
  GameObject* go = GameObject::Find(name);
  return go && go->activeInHierarchy();
}

bool Press(const std::string& button) { return ui::Click(ui::Find<ui::Button>(button)); }
std::string TextOf(const char* label) { return ui::Find<ui::Text>(label)->text; }

class GarageScene : public ::testing::Test {
 protected:
  // A player who has ridden before with `coins` saved; the garage's first run adds its purse.
  void Open(int coins) {
    PlayerPrefs::SetInt("ONETIME", 1);
    PlayerPrefs::SetInt("Coins", coins);
    content::RegisterScenes();
    SceneManager::LoadScene("Garage");
    world.Step(2);
    ASSERT_EQ(ActiveScene(), "Garage");
  }

  // Frames until the ride scene has taken over (false if it never did).
  bool RideStarts(const std::string& scene) {
    return world.StepUntil([&] { return ActiveScene() == scene; }, 120);
  }

  testing_support::TestWorld world;
};

// Back from a night ride, the showroom has its own light: none of the ride's fog or darkness.
TEST_F(GarageScene, ShowroomDoesNotKeepTheLastRidesFog) {
  RenderSettings& settings = RenderService::Get().settings;
  settings.fog = true;
  settings.ambientLight = Color(0.05f, 0.05f, 0.1f, 1.0f);
  Open(0);
  EXPECT_FALSE(RenderService::Get().settings.fog);
  EXPECT_EQ(RenderService::Get().settings.ambientLight, RenderSettings{}.ambientLight);
}

TEST_F(GarageScene, ShowroomBikeStandsStillOnTheTurningTableWithItsRideSwitchedOff) {
  Open(0);
  GameObject* bike = GameObject::FindWithTag("Player");
  ASSERT_NE(bike, nullptr);
  EXPECT_EQ(bike->name, content::BikeTunings()[0].name);
  EXPECT_FALSE(bike->GetComponent<ride::BikeController>()->enabled());
  EXPECT_FALSE(bike->GetComponent<ride::VehicleAudio>()->enabled());
  EXPECT_TRUE(bike->GetComponent<Rigidbody>()->isKinematic());

  const Vector3 at = bike->transform()->position();
  const Quaternion facing = bike->transform()->rotation();
  world.StepSeconds(2.0);
  EXPECT_LT(glm::distance(bike->transform()->position(), at), 1e-3f);
  EXPECT_GT(Angle(bike->transform()->rotation(), facing), 20.0f);
  // Nothing of the ride complained about a missing ride.
  EXPECT_FALSE(world.HasLog("no GameManager"));
  EXPECT_FALSE(world.HasLog("no InputSystem"));
}

TEST_F(GarageScene, BuyAndChooseABikeADriveTypeAndALevelThenRideThem) {
  Open(15000);
  const auto& tunings = content::BikeTunings();
  const int courier = tunings[1].price;
  const int coins = 15000 + 1000;  // the first run's purse
  EXPECT_EQ(TextOf("TotalCoins"), std::to_string(coins));
  EXPECT_TRUE(Shown("SelectBike"));
  EXPECT_FALSE(Shown("PrevBike"));

  ASSERT_TRUE(Press("NextBike"));
  EXPECT_EQ(TextOf("BikeName"), tunings[1].name);
  EXPECT_EQ(TextOf("BikePrice"), std::to_string(courier));
  EXPECT_TRUE(Shown("BikeLock1"));
  EXPECT_FALSE(Shown("SelectBike"));
  ASSERT_TRUE(Press("BuyBike"));
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), coins - courier);
  EXPECT_EQ(TextOf("TotalCoins"), std::to_string(coins - courier));
  EXPECT_FALSE(Shown("BikeLock1"));
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentBike"), 1);

  ASSERT_TRUE(Press("SelectBike"));
  EXPECT_FALSE(Shown("BikePanel"));
  ASSERT_TRUE(Shown("DriveTypePanel"));
  // Time trial: the empty road against the clock.
  ASSERT_TRUE(Press("DriveTypeBuy2"));
  const int left = PlayerPrefs::GetInt("Coins");
  EXPECT_EQ(left, coins - courier - 4000);
  EXPECT_TRUE(Shown("DriveTypePanel"));
  ASSERT_TRUE(Press("DriveType2"));
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedDriveType"), 2);
  ASSERT_TRUE(Shown("LevelPanel"));
  EXPECT_FALSE(Shown("DriveTypePanel"));

  // The desert costs more than is left: only highlighted.
  ASSERT_TRUE(Press("LevelBuy1"));
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), left);
  EXPECT_TRUE(Shown("LevelLock1"));
  ASSERT_TRUE(Press("LevelCard0"));
  EXPECT_TRUE(Shown("LoadingScreen"));
  ASSERT_TRUE(RideStarts("Level1"));

  world.Step(2);
  GameObject* ridden = GameObject::FindWithTag("Player");
  ASSERT_NE(ridden, nullptr);
  EXPECT_EQ(ridden->name, tunings[1].name);
  EXPECT_TRUE(ridden->GetComponent<ride::BikeController>()->enabled());
  EXPECT_EQ(PlayerPrefs::GetInt("SelectedDriveType"), 2);
}

// Each level card and the quick ride's blurb name the scenery of the ride scene they start.
TEST_F(GarageScene, LevelLabelsNameTheSceneryOfTheirRide) {
  PlayerPrefs::SetInt("LanguageIndex", 0);
  Open(0);
  const auto wordFor = [](const content::LevelTheme& theme) -> std::string {
    switch (theme.segments.front()) {
      case content::Scenery::Forest:
      case content::Scenery::Fields:
      case content::Scenery::Village:
        return "country";
      case content::Scenery::Dunes:
      case content::Scenery::Canyon:
      case content::Scenery::Outpost:
        return "desert";
      default:
        return "city";
    }
  };
  const auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const auto& themes = content::LevelThemes();
  for (size_t i = 0; i < themes.size(); ++i) {
    const std::string name = lower(TextOf(("LevelName" + std::to_string(i)).c_str()));
    const content::LevelTheme& theme = content::ThemeFor("Level" + std::to_string(i + 1));
    EXPECT_NE(name.find(wordFor(theme)), std::string::npos) << name;
    EXPECT_EQ(name.find("night") != std::string::npos, theme.night) << name;
  }
  const std::string quick = lower(TextOf("ModePanel/Blurb"));
  EXPECT_NE(quick.find(wordFor(content::ThemeFor("Level1"))), std::string::npos) << quick;
}

// The texts of every garage screen stay apart, and inside their screen, in each of the five
// languages: no price runs into its caption, no name into its blurb.
TEST_F(GarageScene, NoTextTouchesAnotherOnAnyScreenInAnyLanguage) {
  Open(0);
  const auto shown = [](const char* root) {
    std::vector<const ui::Text*> texts;
    for (const ui::Text* t : GameObject::Find(root)->GetComponentsInChildren<ui::Text>()) {
      if (t->isActiveAndEnabled() && !t->text.empty() && t->color.a > 0.0f) texts.push_back(t);
    }
    return texts;
  };
  const auto check = [&](const char* screen, int language) {
    world.Step();
    const std::vector<const ui::Text*> texts = shown(screen);
    ASSERT_GT(texts.size(), 3u) << screen;
    const ui::Rect whole = ui::WholeScreen();
    for (size_t i = 0; i < texts.size(); ++i) {
      const ui::Rect a = InkOf(*texts[i]);
      const std::string what =
          std::string(screen) + ", language " + std::to_string(language) + ": \"" + texts[i]->text + "\"";
      EXPECT_TRUE(Within(a, whole)) << what << " leaves the screen";
      // A text on a plate, a card or a button stays on it, clear of its edges.
      for (const Transform* up = texts[i]->transform()->parent(); up; up = up->parent()) {
        if (!up->gameObject()->GetComponent<ui::Image>()) continue;
        const ui::Rect plate = ui::PlacementOf(up->gameObject()).rect;
        EXPECT_TRUE(Within(a, plate, 4.0f)) << what << " runs off \"" << up->gameObject()->name << "\"";
        break;
      }
      for (size_t j = i + 1; j < texts.size(); ++j) {
        EXPECT_FALSE(Overlap(a, InkOf(*texts[j]))) << what << " touches \"" << texts[j]->text << "\"";
      }
    }
  };
  for (int language = 0; language < 5; ++language) {
    menus::LanguageHandler::instance()->SetLanguageIndex(language);
    // A locked bike, with its offer.
    ASSERT_TRUE(Press("NextBike"));
    check("Canvas", language);
    ASSERT_TRUE(Press("PrevBike"));
    ASSERT_TRUE(Press("SelectBike"));
    check("Canvas", language);
    ASSERT_TRUE(Press("DriveType0"));
    check("Canvas", language);
    ASSERT_TRUE(Press("QuickRideButton"));
    check("Canvas", language);
    ASSERT_TRUE(Press("ModeBack"));
    ASSERT_TRUE(Press("LevelBack"));
    ASSERT_TRUE(Press("DriveTypeBack"));
    ASSERT_TRUE(Press("SettingsButton"));
    check("SettingsPanel", language);
    ASSERT_TRUE(Press("SettingsBack"));
  }
}

TEST_F(GarageScene, QuickRideStoresTheDifficultyAndStartsTheFirstLevel) {
  Open(0);
  ASSERT_TRUE(Press("SelectBike"));
  ASSERT_TRUE(Press("DriveType0"));
  ASSERT_TRUE(Press("QuickRideButton"));
  ASSERT_TRUE(Shown("ModePanel"));
  world.Step();  // the screen starts, showing the stored option, before a finger can reach it
  ASSERT_TRUE(ui::Click(ui::Find<ui::Toggle>("RealisticControl")));
  world.Step();
  EXPECT_EQ(PlayerPrefs::GetInt("RealisticControl"), 3);
  ASSERT_TRUE(Press("HardButton"));
  EXPECT_EQ(PlayerPrefs::GetInt("Difficulty"), 3);
  EXPECT_TRUE(RideStarts("Level1"));
}

TEST_F(GarageScene, BackButtonsRetraceThePanelsAndMenuLeavesForTheTitleMenu) {
  Open(0);
  ASSERT_TRUE(Press("SettingsButton"));
  EXPECT_TRUE(Shown("SettingsPanel"));
  ASSERT_TRUE(Press("SettingsBack"));
  EXPECT_FALSE(Shown("SettingsPanel"));

  ASSERT_TRUE(Press("SelectBike"));
  ASSERT_TRUE(Press("DriveType0"));
  ASSERT_TRUE(Press("LevelBack"));
  EXPECT_TRUE(Shown("DriveTypePanel"));
  ASSERT_TRUE(Press("DriveTypeBack"));
  EXPECT_TRUE(Shown("BikePanel"));

  ASSERT_TRUE(Press("MenuButton"));
  EXPECT_TRUE(RideStarts("Menu"));
}

// Online, the top bar signs in, shows the leaderboards with the scores the service holds, and signs
// out again; its caption follows.
TEST_F(GarageScene, TheTopBarSignsInShowsTheLeaderboardsAndSignsOut) {
  std::ofstream(world.dataDir() / platform::GamesSandboxSettings::kFileName) << R"({"signIn":"accept","latencyMs":0})";
  GameObject* hubObject = GameObject::Create("PluginManager");
  DontDestroyOnLoad(hubObject);
  auto* hub = hubObject->AddComponent<framework::PluginManager>();
  hubObject->AddComponent<framework::MainThread>();
  auto* games = hubObject->AddComponent<accounts::GooglePlayGamesHandler>();
  const framework::GamesServiceIds ids = framework::Deployment::LoadPacked().GamesService;
  games->catalogue = ids.Catalogue();
  hub->isInternetAvailable = true;
  hub->PushScoreToLeaderboard(ids.Leaderboard("distance", 0), 7345);
  Open(0);
  EXPECT_EQ(TextOf("GamesSignIn/Label"), "SIGN IN");

  ASSERT_TRUE(Press("GamesLeaderboard"));
  std::string shown;
  ASSERT_TRUE(world.StepUntil([&] {
    for (const engine::OverlayItem& item : engine::Overlay::Get().Shown()) {
      if (item.title == "LEADERBOARDS") shown = item.text;
    }
    return !shown.empty();
  }));
  EXPECT_NE(shown.find("Level 1: longest ride:  1. Rider  7345"), std::string::npos) << shown;
  EXPECT_TRUE(games->isSignIn);
  world.Step();
  EXPECT_EQ(TextOf("GamesSignIn/Label"), "SIGN OUT");

  // The screen covers the garage until it is closed.
  EXPECT_FALSE(Press("GamesSignIn"));
  ASSERT_TRUE(engine::Overlay::Get().Press(platform::GamesSandbox::Get().screen(), "CLOSE"));
  world.Step();
  ASSERT_TRUE(Press("GamesSignIn"));
  world.Step();
  EXPECT_FALSE(games->isSignIn);
  EXPECT_EQ(TextOf("GamesSignIn/Label"), "SIGN IN");
}

}  // namespace
}  // namespace garage_test
