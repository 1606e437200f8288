// The sandbox games service in a window under Xvfb: the sign-in prompt waits for the player (no
// scripted viewer answers it), and once they sign in the leaderboards are drawn opaque over the
// game. Each frame is kept as a PNG for a look at the finished screen.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/overlay/overlay.h"
#include "engine/overlay/overlay_style.h"
#include "engine/render/image_io.h"
#include "engine/render/render_scene.h"
#include "platform/games_sandbox.h"
#include "support/test_world.h"

namespace {

using render_test::Near;
using render_test::PixelAt;

class GamesScreenRender : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!render_test::VirtualDisplay::Shared().available())
      GTEST_SKIP() << render_test::VirtualDisplay::Shared().problem();
    window = render_test::SharedWindow(1280, 720);
    if (!window) GTEST_SKIP() << "No GL window could be opened on the display";
    ASSERT_TRUE(engine::WindowService::Install(world.engine(), window));
  }
  const engine::FrameImage& Capture(const std::string& name) {
    engine::RenderService& renderer = engine::RenderService::Get();
    renderer.CaptureNextFrame();
    world.Step();
    const engine::FrameImage* image = renderer.lastCapture();
    EXPECT_NE(image, nullptr);
    EXPECT_TRUE(engine::WritePng(world.dataDir() / (name + ".png"), image->width, image->height, image->rgba));
    return *image;
  }
  static std::vector<std::string> OnScreen() {
    std::vector<std::string> titles;
    for (const engine::OverlayItem& item : engine::Overlay::Get().Shown()) titles.push_back(item.title);
    return titles;
  }

  testing_support::TestWorld world;
  std::shared_ptr<engine::Window> window;
};

TEST_F(GamesScreenRender, ThePromptWaitsForThePlayerThenTheLeaderboardsShowTheirScores) {
  std::ofstream(world.dataDir() / platform::GamesSandboxSettings::kFileName) << R"({"latencyMs":0})";
  platform::GamesSandbox& service = platform::GamesSandbox::Get();
  service.Configure({{{"CgkIqv7B2hYQAhA001", "Level 1: longest ride"}}, {}});
  service.ReportScore("CgkIqv7B2hYQAhA001", 7345);
  bool answered = false, signedIn = false;
  service.Authenticate([&](bool success, const std::string&) {
    answered = true;
    signedIn = success;
  });
  world.StepSeconds(2.0);
  EXPECT_FALSE(answered);
  ASSERT_EQ(OnScreen(), std::vector<std::string>{"Sign in to play games"});
  Capture("games-prompt");

  // The dialog's yes button, through the interface's routing.
  const int dialog = engine::Overlay::Get().Shown().back().id;
  ASSERT_TRUE(engine::Overlay::Get().Press(dialog, "SIGN IN"));
  world.Step();
  EXPECT_TRUE(answered && signedIn);
  service.ShowLeaderboardUI();
  world.StepSeconds(3.0);  // a player's screen stays until closed
  ASSERT_EQ(OnScreen(), std::vector<std::string>{"LEADERBOARDS"});
  EXPECT_NE(engine::Overlay::Get().Shown().back().text.find("1. Rider  7345"), std::string::npos);
  const engine::FrameImage& board = Capture("games-leaderboards");
  EXPECT_TRUE(Near(PixelAt(board, 40, 360), engine::overlay::kPanel));
}

}  // namespace
