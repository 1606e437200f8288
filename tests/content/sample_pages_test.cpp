// The framework's sample pages over a hub: the menu page's start and buttons, the game page's
// fifteen-second level with its popups and pause, and both without a hub.

#include <gtest/gtest.h>

#include "accounts/game_data_handler.h"
#include "accounts/login_handler.h"
#include "ad_hub_fixture.h"
#include "content/framework_scenes.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/overlay/overlay.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_simulation.h"
#include "framework/dummy_game_manager_handler.h"
#include "framework/game_constants.h"
#include "framework/quorvex_lib_handler_quorvex.h"
#include "framework/server_data_handler.h"

namespace content_test {
namespace {

using engine::GameObject;

// Drives the two sample pages by pressing buttons by name and reading back the active scene, the
// popups on screen and the level's clock. The constructor registers the pages and steps once, so a
// test only has to call Open, which loads a page and waits for it. Tests that need ads or
// configuration make the hub before Open, so it is there when the page starts. Popups goes through
// Game, which finds a handler only while the game page is loaded.
class SamplePages : public ::testing::Test {
 protected:
  SamplePages() {
    content::RegisterSamplePages(0);
    world.Step();
  }
  static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name; }
  bool Open(const char* scene) {
    engine::SceneManager::LoadScene(scene);
    // A load takes effect on a later step, so the page gets up to ten frames to become active;
    // false means that it never did.
    return world.StepUntil([&] { return ActiveScene() == scene; }, 10);
  }
  static bool Click(const char* button) {
    // False covers both a button that is not there and one that does not take the click, so a test
    // that asserts on it stops in either case.
    auto* widget = engine::ui::Find<engine::ui::Button>(button);
    return widget && engine::ui::Click(widget);
  }
  // The names of the popups on screen.
  static std::vector<std::string> Popups() {
    std::vector<std::string> shown;
    for (const auto& popup : Game()->UI) {
      if (popup->activeSelf()) shown.push_back(popup->name);
    }
    return shown;
  }
  static framework::Dummy_GameManagerHandler* Game() {
    auto found = engine::FindObjectsOfType<framework::Dummy_GameManagerHandler>();
    return found.empty() ? nullptr : found.front();
  }

  testing_support::TestWorld world;
};

TEST_F(SamplePages, TheMenuPageAsksForAVideoAndItsPlayOpensTheGamePage) {
  framework::PluginManager* hub = MakeAdHub(world);
  ASSERT_TRUE(Open(content::kSampleMenuScene));
  world.Step();
  const auto& requests = hub->adJournal.requests();
  // Asserted rather than expected, because front() below on an empty list would be undefined.
  ASSERT_FALSE(requests.empty()) << "the page asked for a rewarded video";
  EXPECT_EQ(requests.front().kind, framework::AdKind::Rewarded);
  EXPECT_EQ(requests.front().network, framework::ADS::IRONSOURCE);
  ASSERT_TRUE(Click("PLAY"));
  EXPECT_TRUE(world.StepUntil([&] { return ActiveScene() == content::kSampleGameScene; }, 10));
}

TEST_F(SamplePages, TheGamePageCompletesAfterFifteenSecondsAndItsPopupsAnswer) {
  MakeAdHub(world);
  ASSERT_TRUE(Open(content::kSampleGameScene));
  ASSERT_NE(Game(), nullptr);
  EXPECT_TRUE(Game()->isTimeStart);
  world.StepSeconds(5.0);
  EXPECT_NEAR(Game()->timeValue, 5.0f, 0.1f);
  // This is stricter than the tolerance above: 4.95 would pass there but would be shown as "4.",
  // so the clock must have reached 5.
  EXPECT_EQ(Game()->text->text.substr(0, 2), "5.") << Game()->text->text;

  // Paused, the clock stands; the pause popup alone is up; the same button resumes.
  ASSERT_TRUE(Click("PAUSE"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(Popups(), std::vector<std::string>{"pausePage_UI"});
  const float paused = Game()->timeValue;
  world.StepSeconds(2.0);
  // Compared exactly: with the time scale at 0, the two seconds stepped may add nothing at all.
  EXPECT_EQ(Game()->timeValue, paused);
  ASSERT_TRUE(Click("pausePage_UI RESUME"));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(Popups().empty());

  // About 5 seconds were on the clock at the pause, so 11 more bring it to 16, one past the
  // level's fifteen.
  world.StepSeconds(11.0);
  EXPECT_FALSE(Game()->isTimeStart);
  EXPECT_GT(Game()->timeValue, framework::Dummy_GameManagerHandler::kLevelSeconds);
  EXPECT_EQ(Popups(), std::vector<std::string>{"GameCompleted_UI"});

  ASSERT_TRUE(Click("GameCompleted_UI PLAY AGAIN"));
  // Nothing is stepped after the click, so the click itself must have closed the popup and
  // restarted the clock.
  EXPECT_TRUE(Popups().empty());
  EXPECT_TRUE(Game()->isTimeStart);
  EXPECT_LT(Game()->timeValue, 0.1f);

  ASSERT_TRUE(Click("FAIL"));
  EXPECT_EQ(Popups(), std::vector<std::string>{"GameFailed_UI"});
  ASSERT_TRUE(Click("GameFailed_UI HOME"));
  EXPECT_TRUE(world.StepUntil([&] { return ActiveScene() == content::kSampleMenuScene; }, 10));
}

// The sample page asks with level 5 for a share and level 3 for a rating; the configuration decides.
TEST_F(SamplePages, TheSharePopupAndRatePopupAskAtTheirLevels) {
  // The levels go into both popups' lists, and the button decides which list matters. {5, 9} holds
  // the share button's 5, so a dialog is due, while {4} does not; {7} lacks the rating button's 3.
  struct Case {
    const char* button;
    std::vector<int> levels;
    bool asked;
  };
  const Case cases[] = {{"SHARE POPUP", {5, 9}, true},
                        {"SHARE POPUP", {4}, false},
                        {"RATE POPUP", {3, 7}, true},
                        {"RATE POPUP", {7}, false}};
  framework::PluginManager* hub = MakeAdHub(world);
  hub->gameObject()->AddComponent<framework::QuorvexLibHandler_Quorvex>();
  auto* data = framework::ServerDataHandler::Instance.get();
  auto* gameData = accounts::GameDataHandler::Instance.get();
  ASSERT_NE(gameData, nullptr);
  gameData->GameData = accounts::GameData{};
  ASSERT_TRUE(Open(content::kSampleMenuScene));
  for (const Case& c : cases) {
    data->BaseData->SharePopUp.levelNumbers = c.levels;
    data->BaseData->RatePopUp.levelNumbers = c.levels;
    data->BaseData->RatePopUp.isEnabled = true;
    const size_t before = engine::Overlay::Get().Shown().size();
    ASSERT_TRUE(Click(c.button));
    world.Step();
    const auto shown = engine::Overlay::Get().Shown();
    // Measured against the count before the click, so a dialog that was already up is not taken
    // for the answer.
    EXPECT_EQ(shown.size() > before, c.asked) << c.button << " " << c.levels.front();
    for (const engine::OverlayItem& item : shown) engine::Overlay::Get().CloseDialog(item.id);
    world.Step();
  }
}

TEST_F(SamplePages, FacebookShareSignsThePlayerOut) {
  GameObject* object = GameObject::Create("PluginManager");
  // Open loads another scene, and the login object has to outlive that for the pointer to stay
  // usable.
  engine::DontDestroyOnLoad(object);
  auto* login = object->AddComponent<accounts::LoginHandler>();
  // The stored login is written before the first step, so the handler finds it when it starts and
  // counts the player as signed in.
  engine::PlayerPrefs::SetInt(framework::GameConstants::LOGIN_TYPE,
                              static_cast<int>(accounts::LoginHandler::LoginType::TWITTER));
  engine::PlayerPrefs::SetString(framework::GameConstants::PLAYER_NAME, "Rider");
  world.Step();
  ASSERT_TRUE(login->isAuthenticated());
  ASSERT_TRUE(Open(content::kSampleMenuScene));
  ASSERT_TRUE(Click("FACEBOOK SHARE"));
  world.Step();
  EXPECT_FALSE(login->isAuthenticated());
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(framework::GameConstants::PLAYER_NAME));
}

TEST_F(SamplePages, WithoutAHubEveryButtonIsSafe) {
  ASSERT_TRUE(Open(content::kSampleMenuScene));
  for (const char* button : {"REWARDED VIDEO", "SHARE", "SHARE POPUP", "RATE POPUP", "FACEBOOK SHARE", "MORE GAMES"}) {
    EXPECT_TRUE(Click(button)) << button;
    world.Step();
  }
  // None of the buttons pressed may have left the menu page.
  EXPECT_EQ(ActiveScene(), content::kSampleMenuScene);
  ASSERT_TRUE(Open(content::kSampleGameScene));
  world.StepSeconds(16.0);
  EXPECT_EQ(Popups(), std::vector<std::string>{"GameCompleted_UI"});
}

}  // namespace
}  // namespace content_test
