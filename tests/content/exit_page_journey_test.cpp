// The exit page end to end: the game starts against the real operations server on loopback, the
// bridge preloads the server's page into the desktop's native companion, and the back key on the
// title menu shows it; its buttons stay, open another game's store page, and leave the game.

#include <gtest/gtest.h>

#include <string>

#include "ads/menu_ad_handler_quorvex.h"
#include "content/scene_registry.h"
#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input.h"
#include "engine/net/web_service.h"
#include "engine/overlay/overlay.h"
#include "engine/store/player_prefs.h"
#include "framework/deployment.h"
#include "framework/quorvex_lib_handler_quorvex.h"
#include "ops-server/ops_server.h"
#include "platform/native_companion.h"
#include "platform/network_reachability.h"
#include "platform/store_launcher.h"
#include "support/test_world.h"

namespace exit_page_journey_test {
namespace {

using engine::OverlayItem;
using engine::OverlayKind;

// Plays the exit page against an operations server running inside the test process. The
// constructor starts the server, points the deployment at it and only then registers the scenes,
// so the address is in place before the test loads scene 0. The page then shows up as an overlay
// panel, which the test finds, presses and finds again. Companion, store launches, deployment and
// reachability are shared by the whole process, so the destructor resets them for the next test.
class ExitPageJourney : public ::testing::Test {
 protected:
  ExitPageJourney() : world({.frameTime = 1.0 / 60.0, .realWeb = true, .dataDir = {}}) {
    ops::ServerOptions options;
    // Port 0 lets the system pick a free port, so baseUrl() is read only after Start.
    options.port = 0;
    options.data = testing_support::MakeTempDir("ht-ops");
    std::string error;
    server = ops::OpsServer::Create(
        options, [](const std::string&) {}, error);
    // A fatal ASSERT cannot be used in a constructor, so a failed server stays null, the lines
    // below check for it, and the test asserts it first.
    EXPECT_NE(server, nullptr) << error;
    if (server) server->Start();
    // Frames are stepped faster than real time while the loopback traffic is real, so each frame
    // gives the network a moment.
    engine::WebService::Of(world.engine()).SetNetworkWaitPerFrame(0.002);
    platform::NativeCompanion::Install(nullptr);  // the desktop sandbox, fresh
    platform::StoreLauncher::ClearLaunches();
    framework::Deployment deployment = framework::Deployment::LoadPacked();
    if (server) deployment.PointAt(server->baseUrl());
    framework::Deployment::SetCurrent(deployment);
    // Fixes the answer, whatever network the machine has.
    platform::NetworkReachability::Override(platform::NetworkReachability::State::ReachableViaLocalAreaNetwork);
    ads::MenuAdHandler_Quorvex::isAdLoaded = false;
    engine::PlayerPrefs::SetInt("ONETIME", 1);
    content::RegisterScenes();
  }
  ~ExitPageJourney() override {
    if (server) server->Stop();
    platform::NetworkReachability::Override(std::nullopt);
    framework::Deployment::SetCurrent({});
    platform::StoreLauncher::ClearLaunches();
    platform::NativeCompanion::Install(nullptr);
  }

  // Returns a copy of the last panel shown. With none on screen it is a default item, whose id of
  // 0 the test reads as closed.
  OverlayItem Panel() {
    OverlayItem panel;
    for (const OverlayItem& item : engine::Overlay::Get().Shown()) {
      if (item.kind == OverlayKind::Panel) panel = item;
    }
    return panel;
  }
  void BackKey() {
    engine::InputService::Get().sourceAs<engine::ScriptedInput>()->TapKey(engine::KeyCode::Escape);
    world.Step();
  }

  testing_support::TestWorld world;
  std::unique_ptr<ops::OpsServer> server;
};

TEST_F(ExitPageJourney, TheServersPageOpensOnTheBackKeyAndAnswers) {
  ASSERT_NE(server, nullptr);
  engine::SceneManager::LoadScene(0);
  // At 60 frames a second, 2400 frames are 40 seconds of game time.
  ASSERT_TRUE(world.StepUntil([] { return engine::SceneManager::GetActiveScene().name == "Menu"; }, 2400));
  ASSERT_TRUE(framework::QuorvexLibHandler_Quorvex::Instance);
  world.Step(30);  // the preload has long arrived over loopback

  BackKey();
  OverlayItem page = Panel();
  EXPECT_EQ(page.title, "Leaving already?");
  EXPECT_EQ(page.text,
            "Thanks for riding Highway Throttle!\nBefore you go: City Drift, our neon street racer, is free to play.");
  EXPECT_EQ(page.buttons, (std::vector<std::string>{"Get City Drift", "Rate us", "Keep riding", "Exit"}));

  ASSERT_TRUE(engine::Overlay::Get().Press(page.id, "Keep riding"));
  world.Step(2);
  EXPECT_EQ(Panel().id, 0);
  // The handler's own flag has to clear along with the panel.
  EXPECT_FALSE(framework::QuorvexLibHandler_Quorvex::Instance->isWebViewShown);

  BackKey();
  // Fetched again, because the page was closed and its earlier id need not hold.
  page = Panel();
  ASSERT_TRUE(engine::Overlay::Get().Press(page.id, "Get City Drift"));
  world.Step(2);
  ASSERT_EQ(platform::StoreLauncher::launches().size(), 1u);
  EXPECT_EQ(platform::StoreLauncher::launches()[0].link, "market://details?id=com.quorvex.citydrift");
  // The same id shows that the store button left the page open, so the Exit press below can still
  // use it.
  EXPECT_EQ(Panel().id, page.id);

  ASSERT_TRUE(engine::Overlay::Get().Press(page.id, "Exit"));
  world.Step(2);
  EXPECT_TRUE(engine::Application::isQuitting());
}

}  // namespace
}  // namespace exit_page_journey_test
