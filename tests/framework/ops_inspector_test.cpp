// The live ops inspector: F9 shows and hides it in any scene, and it says why the last show
// attempt showed nothing, and how the games service stands.

#include "framework/ops_inspector.h"

#include <gtest/gtest.h>

#include "accounts/game_data_handler.h"
#include "accounts/google_play_games_handler.h"
#include "ads/admob_handler_quorvex.h"
#include "engine/core/game_object.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input.h"
#include "engine/store/player_prefs.h"
#include "framework/analytics_handler_quorvex.h"
#include "framework/crash_report_handler_quorvex.h"
#include "framework/engine_analytics_handler_quorvex.h"
#include "framework/main_thread.h"
#include "framework/plugin_manager.h"
#include "framework/server_data_handler.h"
#include "framework/track_installs_handler.h"
#include "platform/analytics_services.h"
#include "support/test_world.h"

namespace {

using framework::OpsInspector;
using framework::PluginManager;

// Sets up a hub with its data handlers and the inspector on one object, then compares fragments of
// the text from the static OpsInspector::Describe with the state each test arranged. Tests mostly
// write hub and slot fields directly, run one operation and search the description, which is
// printed whole when most of the checks fail. Describe works without the panel being shown; only
// the first test presses the key. Components added later by a test get another step so that they
// start before they are used.
struct Inspected {
  testing_support::TestWorld world;
  engine::GameObject* object = engine::GameObject::Create("PluginManager");
  PluginManager* hub = object->AddComponent<PluginManager>();
  framework::ServerDataHandler* data = object->AddComponent<framework::ServerDataHandler>();
  OpsInspector* inspector = object->AddComponent<OpsInspector>();
  engine::GameObject* panel = engine::GameObject::Create("OpsInspector");

  Inspected() {
    object->AddComponent<accounts::GameDataHandler>();
    // Assigned before the first step, after which the panel is expected to be hidden until the key
    // is pressed.
    inspector->panel = panel;
    world.Step();
  }
  void PressF9() {
    engine::InputService::Get().sourceAs<engine::ScriptedInput>()->TapKey(engine::KeyCode::F9);
    // The tap is seen only when a frame runs; one step per press gives one toggle per press.
    world.Step();
  }
};

TEST(OpsInspector, F9ShowsAndHidesIt) {
  Inspected i;
  EXPECT_FALSE(i.panel->activeSelf());
  i.PressF9();
  EXPECT_TRUE(i.panel->activeSelf());
  i.PressF9();
  EXPECT_FALSE(i.panel->activeSelf());
}

TEST(OpsInspector, SaysWhyTheLastShowShowedNothing) {
  Inspected i;
  // The fixture never reports a connection, so this show is refused before any ad slot matters.
  i.hub->ShowRewardedVideoAd(framework::RewardType_Quorvex::Coins);
  EXPECT_NE(OpsInspector::Describe().find("nothing shown: no connection at start-up"), std::string::npos);

  i.hub->isInternetAvailable = true;
  i.data->BaseData = framework::BaseData{};
  i.data->BaseData->InterstitialAds = std::vector<framework::ADS>{framework::ADS::VUNGLE};
  i.hub->LoadedAd = framework::ADS::LOADING;
  // The request is entered at game time 0.0 and gets no answer, so after stepping 12.4 seconds the
  // description must give that wait and name the network that was asked.
  i.hub->adJournal.Asked(framework::AdKind::Interstitial, framework::ADS::VUNGLE, 0.0);
  i.world.StepSeconds(12.4);
  i.hub->ShowInterstialAd();
  const std::string text = OpsInspector::Describe();
  EXPECT_NE(text.find("nothing shown: slot LOADING since 12.4 s (VUNGLE has not answered)"), std::string::npos) << text;
  EXPECT_NE(text.find("Interstitial slot LOADING"), std::string::npos) << text;
}

TEST(OpsInspector, NamesTheAdToAdDelayThatRefusedTheRequest) {
  Inspected i;
  i.object->AddComponent<ads::AdmobHandler_Quorvex>();
  i.world.Step();
  i.hub->isInternetAvailable = true;
  i.data->BaseData = framework::BaseData{};
  i.data->BaseData->AdsDelay.AdToAdDelay = 30.0f;
  i.data->BaseData->InterstitialAds = std::vector<framework::ADS>{framework::ADS::ADMOB};
  // The value counts seconds elapsed since the last ad, not a point in time: a delay of 30 less
  // 12.8 leaves 17.2. No frame is stepped between here and Describe, so the remainder stays exact.
  i.hub->lastShown = 12.8f;
  i.hub->RequestInterstitial();
  EXPECT_TRUE(i.world.HasLog("Admob Request Still In Delay Time", engine::LogLevel::Error));
  // A refused request leaves the slot at NEWREQUEST, not LOADING, and the show that follows must
  // explain the delay rather than an unanswered request.
  EXPECT_EQ(i.hub->LoadedAd, framework::ADS::NEWREQUEST);
  i.hub->ShowInterstialAd();
  const std::string text = OpsInspector::Describe();
  EXPECT_NE(text.find("nothing shown: ADMOB inside ad-to-ad delay, 17.2 s left"), std::string::npos) << text;
}

TEST(OpsInspector, ShowsTheLastEventsOfEachServiceTheRemindersAndTheInstallReport) {
  Inspected i;
  i.object->AddComponent<framework::AnalyticsHandler_Quorvex>();
  i.object->AddComponent<framework::CrashReportHandler_Quorvex>()->service =
      std::make_shared<platform::CrashReportService>(std::nullopt);
  i.object->AddComponent<framework::EngineAnalyticsHandler_Quorvex>()->service =
      std::make_shared<platform::EngineAnalyticsService>(std::nullopt);
  auto* install = i.object->AddComponent<framework::TrackInstallsHandler>();
  i.world.Step();
  // With the level event below, four events go out but two are kept per service, so Star_Rating
  // and Level_Completed remain and the earlier pages drop out. A page without a level carries
  // "reached" as its attribute, and Level_Completed carries the number, here "12".
  for (const char* page : {"Menu_Page", "Game_Page", "Star_Rating"}) i.hub->SetReachedPage(page);
  i.hub->SetReachedPage(framework::AnalyticsHandler_Quorvex::Page::Level_Completed, 12);
  engine::PlayerPrefs::SetString("NotificationIds", "1001#1002#");
  // The outcome is written by hand, so the line about the install report is tested without sending
  // one.
  install->outcome = framework::TrackInstallsHandler::Outcome::Failed;
  install->isInitialized = true;

  const std::string text = OpsInspector::Describe();
  // The last two per service, oldest first; a service that never received one says so.
  EXPECT_NE(text.find("  crash report   {\"attributes\":{\"reached\":\"reached\"},\"event\":\"Star_Rating\"}\n"
                      "                 {\"attributes\":{\"Level_Completed\":\"12\"},\"event\":\"Level_Completed\"}\n"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("Game_Page"), std::string::npos) << text;
  EXPECT_NE(text.find("  social         none yet\n"), std::string::npos) << text;
  // Only the start of the entry is compared; Star_Rating has to be the older of the two kept
  // events here as well.
  EXPECT_NE(text.find("  engine         {\"event\":\"Star_Rating\""), std::string::npos) << text;
  EXPECT_NE(text.find("  game events    none yet\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Reminders: ids \"1001#1002#\""), std::string::npos) << text;
  EXPECT_NE(text.find("Install report: failed\n"), std::string::npos) << text;
}

TEST(OpsInspector, ShowsTheGamesSignInItsOutboxAndTheLastSavedGameExchange) {
  Inspected i;
  i.object->AddComponent<framework::MainThread>();
  auto* games = i.object->AddComponent<accounts::GooglePlayGamesHandler>();
  // Gives the identifier a readable name. The description must show that name, and the check for
  // "CgkI" below makes sure the raw identifier does not appear.
  games->catalogue.leaderboards = {{"CgkIqv7B2hYQAhA001", "Level 1: longest ride"}};
  i.world.Step();
  EXPECT_NE(OpsInspector::Describe().find("Games service: signed out, saved game not exchanged yet"),
            std::string::npos);

  // Reported while signed out, so the score has to wait in the outbox; the sign-in further down
  // must bring the count from 1 to 0.
  games->ReportScore("CgkIqv7B2hYQAhA001", 4200);
  std::string text = OpsInspector::Describe();
  EXPECT_NE(text.find("Outbox: 1 waiting for the next sign-in"), std::string::npos) << text;
  EXPECT_NE(text.find("Level 1: longest ride"), std::string::npos) << text;
  EXPECT_EQ(text.find("CgkI"), std::string::npos) << text;

  // Set before the sign-in, as the hub otherwise still counts as offline.
  i.hub->isInternetAvailable = true;
  games->SignIn(accounts::GooglePlayGamesHandler::SignInType::CLOUD_DATA);
  // Gives both the sign-in and the saved game exchange time to finish, since the description below
  // reports the result of each.
  i.world.StepSeconds(1.5);
  text = OpsInspector::Describe();
  EXPECT_NE(text.find("Games service: signed in, saved game both empty: a fresh record, written and committed"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Outbox: 0 waiting"), std::string::npos) << text;
}

}  // namespace
