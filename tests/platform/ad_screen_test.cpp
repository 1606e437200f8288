// A sandbox ad on screen, headless: the panel naming network and kind, the muted game, the
// countdown and its controls, a player's early close, the game behind taking no input, and the scripted viewer.

#include "platform/ad_screen.h"

#include <gtest/gtest.h>

#include "ad_fixture.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input.h"
#include "engine/overlay/overlay.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_simulation.h"

namespace {

using ad_testing::AdTest;
using ad_testing::Quick;
using namespace platform;

// These tests put a VUNGLE ad on screen straight through the sandbox, with no SDK and no load in
// between, and watch it from outside: the overlay's panel, the listener's volume, the game's input
// and clock. Show() starts an ad and hands over a callback that stores how it ended in `ended`;
// Panel() and Press() reach the ad through the overlay while it runs. Frames are then stepped
// until `ended` holds a value or the screen is gone. A loop that waits on `ended` must reset it
// before the next Show().
class AdScreenTest : public AdTest {
 protected:
  // Written in the constructor, so the file exists before a test body first touches the sandbox.
  // The numbers set the marks the tests step around: skipping from 2 s, an interstitial's end at 4
  // s, a rewarded video's at 6 s.
  AdScreenTest() {
    // The viewer waits for the end card, so the test may press first.
    Settings(Quick("VUNGLE", R"("interstitial_seconds": 4, "skip_after_seconds": 2, "rewarded_seconds": 6,
                                 "rewarded_outcome": "complete", "viewer": "watch")"));
  }

  // Shows an ad straight through the sandbox; its end lands in `ended`.
  void Show(AdKind kind) {
    // The callback returns an empty Delivery because there is no SDK handler to call afterwards.
    sandbox().Show(AdNetwork::Vungle, kind, [this](AdViewEnd end) {
      ended = end;
      return AdSandbox::Delivery();
    });
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(sandbox().screen(), nullptr);
  }
  // Without a panel on show this returns a default item, whose id of 0 the tests read as "no
  // panel".
  engine::OverlayItem Panel() const {
    for (const engine::OverlayItem& item : engine::Overlay::Get().Shown()) {
      if (item.kind == engine::OverlayKind::Panel) return item;
    }
    return {};
  }
  // Needs an ad on screen, since screen() is dereferenced without a check. The result tells
  // whether the overlay took the press.
  bool Press(const std::string& button) { return engine::Overlay::Get().Press(sandbox().screen()->panel(), button); }

  std::optional<AdViewEnd> ended;
};

TEST_F(AdScreenTest, ThePanelNamesNetworkAndKindAndMutesTheGame) {
  // A volume other than full, so that restoring the old value can be told from resetting it to 1.
  engine::AudioListener::SetVolume(0.8f);
  for (const AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
    Show(kind);
    EXPECT_EQ(Panel().title, kind == AdKind::Interstitial ? "VUNGLE \xC2\xB7 Ad" : "VUNGLE \xC2\xB7 Rewarded video");
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.0f);
    // The creative names them too.
    const auto* network =
        engine::ui::Find<engine::ui::Text>("Overlay/Panel " + std::to_string(Panel().id) + "/Creative/Network");
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(network->text, "VUNGLE");
    // Nothing is pressed, so the ad runs to its own end; 600 frames are 10 seconds, enough for the
    // 6 s rewarded video.
    world.StepUntil([&] { return sandbox().screen() == nullptr; }, 600);
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0.8f);
    EXPECT_EQ(Panel().id, 0) << "the panel is gone";
  }
}

TEST_F(AdScreenTest, AnInterstitialOffersSkipOnlyAfterItsCountdown) {
  Show(AdKind::Interstitial);
  Step();
  // One frame in, about 1.98 of the 2 seconds are left.
  EXPECT_GT(Panel().countdownLeft, 1.5f);
  EXPECT_TRUE(Panel().buttons.empty());
  EXPECT_FALSE(Press("skip"));
  world.StepSeconds(2.1);
  // The panel lists the button by its label, SKIP, while Press() takes its name, "skip". The
  // rewarded video's CLOSE is likewise pressed as "close-early".
  EXPECT_EQ(Panel().buttons, std::vector<std::string>{"SKIP"});
  EXPECT_TRUE(Press("skip"));
  // The press is accepted at once; the frame lets the end reach `ended`.
  Step();
  EXPECT_EQ(ended, AdViewEnd::Skipped);
}

TEST_F(AdScreenTest, ARewardedVideoEndsByHowThePlayerLeavesIt) {
  struct Case {
    double leaveAfter;  // seconds; < 0: watched to the end card and closed there
    AdViewEnd end;
  };
  // The same button gives two ends, depending on the 2 s mark: pressed at 0.5 s the video counts
  // as closed early, at 3.0 s as skipped. The last row presses nothing, so the video runs its full
  // 6 s and completes.
  const Case cases[] = {{0.5, AdViewEnd::ClosedEarly}, {3.0, AdViewEnd::Skipped}, {-1.0, AdViewEnd::Completed}};
  for (const Case& c : cases) {
    ended.reset();
    Show(AdKind::Rewarded);
    if (c.leaveAfter >= 0.0) {
      world.StepSeconds(c.leaveAfter);
      EXPECT_EQ(Panel().buttons, std::vector<std::string>{"CLOSE"});
      // Both presses come before the video's 6 s are over, so the end card must not be up yet.
      EXPECT_FALSE(sandbox().screen()->endCard());
      EXPECT_TRUE(Press("close-early"));
    }
    world.StepUntil([&] { return ended.has_value(); }, 900);
    EXPECT_EQ(ended, c.end) << c.leaveAfter;
  }
}

TEST_F(AdScreenTest, TheGameBehindStandsStillAndTakesNoInputWhileTheAdButtonsAnswer) {
  engine::GameObject* canvas = engine::GameObject::Create("Game canvas");
  canvas->AddComponent<engine::ui::Canvas>();
  engine::GameObject* go = engine::GameObject::Create("Game button", canvas->transform());
  // The button fills the whole canvas.
  go->AddComponent<engine::ui::RectTransform>()->StretchToParent();
  go->AddComponent<engine::ui::Image>();
  auto* button = go->AddComponent<engine::ui::Button>();
  int clicks = 0;
  button->onClick.AddListener([&clicks] { ++clicks; });
  Step();
  // Proves that the button works before the ad, so that the refused click further down means
  // something. It also makes the first of the two clicks counted at the end.
  ASSERT_TRUE(engine::ui::Click(button));
  auto* keys = engine::InputService::Get().sourceAs<engine::ScriptedInput>();
  // What the ride reads: throttle and steering keys, the camera key, the back key.
  const engine::KeyCode held[] = {engine::KeyCode::UpArrow, engine::KeyCode::D, engine::KeyCode::C,
                                  engine::KeyCode::Escape};
  // Asks in each way the game could notice a key: the general query, both axes, and every held key
  // by itself. A single hit makes the result true.
  const auto gameSees = [&] {
    bool any = engine::Input::anyKey() || engine::Input::GetAxisRaw("Vertical") != 0.0f ||
               engine::Input::GetAxisRaw("Horizontal") != 0.0f;
    for (const engine::KeyCode key : held) any = any || engine::Input::GetKey(key) || engine::Input::IsKeyUsed(key);
    return any;
  };

  Show(AdKind::Rewarded);
  Step();
  EXPECT_FALSE(engine::ui::Click(button));
  // The game behind stands still too, its own time scale untouched.
  const float gameTime = engine::Time::time();
  world.StepSeconds(1.0);
  EXPECT_EQ(engine::Time::time(), gameTime);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  for (const engine::KeyCode key : held) keys->PressKey(key);
  Step();
  EXPECT_FALSE(gameSees()) << "the game behind the ad read a key";
  EXPECT_FALSE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
  EXPECT_TRUE(Press("close-early")) << "the ad's own button still answers";
  // Let go before the ad ends, so that no key held from here reaches the game once its input
  // returns.
  for (const engine::KeyCode key : held) keys->ReleaseKey(key);
  world.StepUntil([&] { return ended.has_value(); }, 900);
  EXPECT_EQ(ended, AdViewEnd::ClosedEarly);
  Step();
  EXPECT_TRUE(engine::ui::Click(button));
  // The click before the ad and the one after it; the click during the ad was not counted.
  EXPECT_EQ(clicks, 2);
  keys->PressKey(engine::KeyCode::UpArrow);
  Step();
  EXPECT_TRUE(engine::Input::GetKey(engine::KeyCode::UpArrow)) << "keys reach the game again after the ad";
  EXPECT_GT(engine::Time::time(), gameTime) << "and its time runs again";
}

TEST_F(AdScreenTest, TheHeadlessViewerEndsAdsAsTheSettingsSay) {
  struct Case {
    AdKind kind;
    std::string settings;
    AdViewEnd end;
    double seconds;  // when it ends, within a frame
  };
  // The expected times follow from the settings: a completed video takes its 6 s, a watched
  // interstitial its 4 s, a skip comes at the 2 s mark, and an early close at once.
  const Case cases[] = {
      {AdKind::Rewarded, R"("rewarded_outcome": "complete")", AdViewEnd::Completed, 6.0},
      {AdKind::Rewarded, R"("rewarded_outcome": "skip")", AdViewEnd::Skipped, 2.0},
      {AdKind::Rewarded, R"("rewarded_outcome": "close-early")", AdViewEnd::ClosedEarly, 0.0},
      {AdKind::Interstitial, R"("viewer": "watch")", AdViewEnd::Completed, 4.0},
      {AdKind::Interstitial, R"("viewer": "skip")", AdViewEnd::Skipped, 2.0},
  };
  for (const Case& c : cases) {
    world.RestartEngine();
    Settings(
        Quick("VUNGLE", R"("interstitial_seconds": 4, "skip_after_seconds": 2, "rewarded_seconds": 6, )" + c.settings));
    ended.reset();
    engine::Time::SetTimeScale(0.0f);  // ads run in real time, also over a paused game
    const double start = engine::Time::realtimeSinceStartup();
    Show(c.kind);
    world.StepUntil([&] { return ended.has_value(); }, 900);
    EXPECT_EQ(ended, c.end) << c.settings;
    const double took = engine::Time::realtimeSinceStartup() - start;
    EXPECT_GE(took, c.seconds) << c.settings;
    // Three frames of slack are allowed: an ad due to end at 2 s may take from 2.0 to 2.05 s.
    EXPECT_LE(took, c.seconds + 3.0 / 60.0 + 1e-6) << c.settings;
  }
}

}  // namespace
