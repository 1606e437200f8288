// The star-rating panel of a real ride: shown by the finish menu at the ride counts the
// configuration lists, raised star by star, and closed by its rate or thank-you button, either of
// which records that the player rated.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounts/game_data_handler.h"
#include "framework/analytics_handler_quorvex.h"
#include "framework/crash_report_handler_quorvex.h"
#include "framework/game_constants.h"
#include "framework/plugin_manager.h"
#include "framework/rate_pop_handler.h"
#include "framework/rate_pop_up_quorvex.h"
#include "framework/server_data_handler.h"
#include "platform/store_launcher.h"
#include "ride/game_manager.h"
#include "ride_scene_fixture.h"

namespace content_test {
namespace {

// Builds a "PluginManager" object carrying the configuration, the player's saved record and the
// event reporting, then loads a real ride beside it. The tests reach the panel in two ways: Finish
// ends the ride and lets the finish menu decide whether to show it, while OpenPanel switches it on
// directly, whatever the ride count. From there they press stars and buttons by object name and
// read the outcome from the panel, the hub's components and the store launcher.
class StarPanel : public RideScene {
 protected:
  StarPanel() {
    // The launcher's list is static and outlives a test, so it is emptied here and in the
    // destructor; otherwise Closing could count another test's launch.
    platform::StoreLauncher::ClearLaunches();
    GameObject* object = GameObject::Create("PluginManager");
    hub = object->AddComponent<framework::PluginManager>();
    data = object->AddComponent<framework::ServerDataHandler>();
    gameData = object->AddComponent<accounts::GameDataHandler>();
    object->AddComponent<framework::AnalyticsHandler_Quorvex>();
    // Members with initializers are set before this body runs, so crashReports already exists. The
    // test shares it with the handler to read its journal later.
    object->AddComponent<framework::CrashReportHandler_Quorvex>()->service = crashReports;
    gameData->GameData = accounts::GameData{};
    framework::BaseData base;
    base.RatePopUp.isEnabled = true;
    base.RatePopUp.levelNumbers = std::vector<int>{3, 7, 10};
    data->BaseData = base;
    // Loaded last, so the ride starts with the hub and its configuration in place; that start
    // reports the "Game_Page" event which Closing expects first.
    Load();
  }
  ~StarPanel() override { platform::StoreLauncher::ClearLaunches(); }

  void Finish() {
    FindObjectOfType<ride::GameManager>()->EndGame();
    world.Step();
  }
  void OpenPanel() {
    GameObject::Find("RatePopHandler")->GetComponent<framework::RatePopHandler>()->RatePopObj->SetActive(true);
    world.Step();
  }
  // The stars whose lit image is on, by index.
  std::vector<int> Lit() const {
    // The stars are objects named "0" to "4", with the lit image as first child. Shown is asked
    // first, so FindStar runs only for a star active in the hierarchy.
    std::vector<int> lit;
    for (int i = 0; i < 5; ++i) {
      if (Shown(std::to_string(i)) && FindStar(i)->GetChild(0)->gameObject()->activeSelf()) lit.push_back(i);
    }
    return lit;
  }
  static Transform* FindStar(int i) { return GameObject::Find(std::to_string(i))->transform(); }
  // A count, not an index: pressing star "4" makes it 5.
  int Selected() const { return framework::RatePopUp_Quorvex::Instance->selectedStars; }

  std::shared_ptr<platform::CrashReportService> crashReports =
      std::make_shared<platform::CrashReportService>(std::nullopt);
  framework::PluginManager* hub = nullptr;
  framework::ServerDataHandler* data = nullptr;
  accounts::GameDataHandler* gameData = nullptr;
};

struct StarsCase {
  const char* name;
  std::vector<int> presses;  // zero-based star indices, in order
  int selected;
  std::vector<int> lit;
  bool rateButton;  // else the thank-you button
};

void PrintTo(const StarsCase& c, std::ostream* os) { *os << c.name; }

class Stars : public StarPanel, public ::testing::WithParamInterface<StarsCase> {};

// Before a press no star is lit and neither button shows. Pressing 4 and then 1 leaves five
// selected, since a lower star doesn't take the choice back.
TEST_P(Stars, AChoiceOnlyRisesAndPicksTheClosingButton) {
  OpenPanel();
  EXPECT_TRUE(Lit().empty());
  EXPECT_FALSE(Shown("RateButton"));
  EXPECT_FALSE(Shown("ThankYouButton"));
  for (const int star : GetParam().presses) ASSERT_TRUE(Click(std::to_string(star)));
  world.Step();
  EXPECT_EQ(Selected(), GetParam().selected);
  EXPECT_EQ(Lit(), GetParam().lit);
  EXPECT_EQ(Shown("RateButton"), GetParam().rateButton);
  EXPECT_EQ(Shown("ThankYouButton"), !GetParam().rateButton);
}

// Three and four stars sit on either side of the switch: three brings the thank-you button, four
// the rate button.
INSTANTIATE_TEST_SUITE_P(Presses, Stars,
                         ::testing::Values(StarsCase{"FiveThenTwoStaysAtFive", {4, 1}, 5, {0, 1, 2, 3, 4}, true},
                                           StarsCase{"ThreeThanks", {2}, 3, {0, 1, 2}, false},
                                           StarsCase{"ThreeThenFour", {2, 3}, 4, {0, 1, 2, 3}, true},
                                           StarsCase{"OneStar", {0}, 1, {0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CloseCase {
  const char* name;
  // Zero-based like the star names, so 3 means four stars.
  int star;
  const char* button;
  std::vector<std::string> launches;
};

void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class Closing : public StarPanel, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(Closing, EitherButtonRecordsTheRatingAndOnlyRateOpensTheStore) {
  OpenPanel();
  ASSERT_TRUE(Click(std::to_string(GetParam().star)));
  world.Step();
  ASSERT_TRUE(Click(GetParam().button));
  world.Step();
  EXPECT_FALSE(Shown("RatePopUp"));
  EXPECT_TRUE(gameData->GameData->isRated);
  // The record reaches the game data file when the game goes to the background.
  world.engine().NotifyPause(true);
  EXPECT_EQ(gameData->getLocalGameData(framework::GameConstants_Quorvex::LocalGameDataPath()), "{\"isRated\":true}");
  std::vector<std::string> launches;
  for (const auto& launch : platform::StoreLauncher::launches()) launches.push_back(launch.link);
  // Only links are compared; an empty list means the store must not open.
  EXPECT_EQ(launches, GetParam().launches);
  // The ride's start reported its page before.
  std::vector<std::string> events;
  for (const auto& event : crashReports->journal().recorded()) events.push_back(event["event"]);
  EXPECT_EQ(events, (std::vector<std::string>{"Game_Page", "Star_Rating"}));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, Closing,
    ::testing::Values(CloseCase{"FourStarsRate", 3, "RateButton", {"market://details?id=com.quorvex.highwaythrottle"}},
                      CloseCase{"TwoStarsThankYou", 1, "ThankYouButton", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Finishing adds one to the stored count before it is matched with 3, 7 and 10: 5 becomes 6 and
// shows nothing, 6 becomes 7 and 9 becomes 10 and both show the panel, unless the player has
// rated.
TEST_F(StarPanel, TheFinishMenuShowsItAtTheListedRideCountsUntilRated) {
  struct Ride {
    int finishedBefore;
    bool rated;
    bool shown;
  };
  for (const Ride& ride : {Ride{5, false, false}, Ride{6, false, true}, Ride{6, true, false}, Ride{9, false, true}}) {
    SCOPED_TRACE(ride.finishedBefore);
    PlayerPrefs::SetInt("RidesFinished", ride.finishedBefore);
    // The same gameData serves every row across the reloads, so the flag is set each time,
    // clearing the rated row's value before the last one.
    gameData->GameData->isRated = ride.rated;
    Load();
    Finish();
    EXPECT_TRUE(Shown("FinishMenu"));
    EXPECT_EQ(Shown("RatePopUp"), ride.shown);
    EXPECT_EQ(PlayerPrefs::GetInt("RidesFinished", 0), ride.finishedBefore + 1);
  }
}

}  // namespace
}  // namespace content_test
