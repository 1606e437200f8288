// The title menu's rate, share and more-games row and its page event, over the real menu scene.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounts/game_data_handler.h"
#include "content/menu_scene.h"
#include "content/scene_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/overlay/overlay.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_simulation.h"
#include "framework/analytics_handler_quorvex.h"
#include "framework/crash_report_handler_quorvex.h"
#include "framework/plugin_manager.h"
#include "framework/quorvex_lib_handler_quorvex.h"
#include "framework/server_data_handler.h"
#include "platform/intent_launcher.h"
#include "platform/scripted_companion.h"
#include "platform/store_launcher.h"
#include "support/test_world.h"

namespace menu_prompts_test {
namespace {

using namespace engine;

// Checks what the title menu's buttons hand to the platform by recording it instead of carrying it
// out. The fixture puts the framework's handlers on one object, then Open loads the menu scene,
// and presses are read back from the launch lists, the scripted companion and the crash report
// journal. The launch lists and the installed companion are static state shared by the whole
// process, so they are reset on both sides of every test.
class MenuRow : public ::testing::Test {
 protected:
  MenuRow() {
    platform::NativeCompanion::Install(companion);
    platform::StoreLauncher::ClearLaunches();
    platform::IntentLauncher::ClearStarted();
    GameObject* object = GameObject::Create("PluginManager");
    hub = object->AddComponent<framework::PluginManager>();
    data = object->AddComponent<framework::ServerDataHandler>();
    object->AddComponent<accounts::GameDataHandler>()->GameData = accounts::GameData{};
    object->AddComponent<framework::QuorvexLibHandler_Quorvex>();
    object->AddComponent<framework::AnalyticsHandler_Quorvex>();
    // The handler gets the fixture's own service, so a test can read the journal of what was
    // reported.
    object->AddComponent<framework::CrashReportHandler_Quorvex>()->service = crashReports;
  }
  ~MenuRow() override {
    // Takes the companion out of the static slot, so later tests do not reach this one's.
    platform::NativeCompanion::Install(nullptr);
    platform::StoreLauncher::ClearLaunches();
    platform::IntentLauncher::ClearStarted();
  }
  void Open() {
    PlayerPrefs::SetInt("ONETIME", 1);
    content::RegisterScenes();
    SceneManager::LoadScene(content::kMenuScene);
    world.Step(2);
    // Drops whatever the menu called while starting, leaving only the calls that a test's own
    // presses cause.
    companion->ClearCalls();
  }
  static bool Press(const char* button) { return ui::Click(ui::Find<ui::Button>(button)); }
  // Copies the links out, so the result stays valid after ClearLaunches.
  static std::vector<std::string> Launches() {
    std::vector<std::string> links;
    for (const auto& launch : platform::StoreLauncher::launches()) links.push_back(launch.link);
    return links;
  }

  // Declared first, so it is built before the other members and destroyed after them.
  testing_support::TestWorld world;
  std::shared_ptr<platform::ScriptedCompanion> companion = std::make_shared<platform::ScriptedCompanion>();
  std::shared_ptr<platform::CrashReportService> crashReports =
      std::make_shared<platform::CrashReportService>(std::nullopt);
  framework::PluginManager* hub = nullptr;
  framework::ServerDataHandler* data = nullptr;
};

TEST_F(MenuRow, TheTitleMenuReportsItsPageOnce) {
  Open();
  // With the two frames in Open this makes five, enough for a report repeated every frame to show
  // up as more than one entry.
  world.Step(3);
  ASSERT_EQ(crashReports->journal().recorded().size(), 1u);
  EXPECT_EQ(crashReports->journal().recorded()[0]["event"], "Menu_Page");
}

TEST_F(MenuRow, RateAsksWithTheNativeDialogWhenConfiguredElseOpensTheStore) {
  Open();
  ASSERT_TRUE(Press("RateButton"));
  EXPECT_TRUE(companion->CallsTo("showAlertDialog").empty());
  EXPECT_EQ(Launches(), (std::vector<std::string>{"market://details?id=com.quorvex.highwaythrottle"}));

  // Emptied so that the last check sees only the second press.
  platform::StoreLauncher::ClearLaunches();
  // A default BaseData is enough to switch to the dialog, and the menu is not reloaded, so the
  // choice is made at the moment of the press.
  data->BaseData = framework::BaseData{};
  ASSERT_TRUE(Press("RateButton"));
  const auto dialogs = companion->CallsTo("showAlertDialog");
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(std::get<std::string>(dialogs[0][1]), "Please Rate this game");
  EXPECT_TRUE(Launches().empty());
}

TEST_F(MenuRow, ShareAndMoreGamesGoThroughTheNamedButtons) {
  data->CommonData = framework::CommonData{};
  // CommonData must hold a value before its field is set through the arrow.
  data->CommonData->MoreGames = "Quorvex";
  Open();
  ASSERT_TRUE(Press("NormalShareButton"));
  ASSERT_EQ(platform::IntentLauncher::started().size(), 1u);
  // An empty package means the share is not aimed at one particular app.
  EXPECT_EQ(platform::IntentLauncher::started()[0].package, "");
  // The share sheet covers the menu until the player closes it.
  const auto shown = Overlay::Get().Shown();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Share");
  EXPECT_FALSE(Press("MoreGamesButton"));
  ASSERT_TRUE(Overlay::Get().Press(shown[0].id, "Close"));
  world.Step();
  EXPECT_TRUE(Overlay::Get().Shown().empty());

  ASSERT_TRUE(Press("MoreGamesButton"));
  // The name set in MoreGames is what follows "pub:" in the search link.
  EXPECT_EQ(Launches(), (std::vector<std::string>{"market://search?q=pub:Quorvex"}));
}

}  // namespace
}  // namespace menu_prompts_test
