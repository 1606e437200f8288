// The ADMOB sandbox banner: on screen once loaded and not hidden, kept on the screen whatever
// position it is given, above the game's widgets and below the ad screens.

#include "platform/admob_banner_view.h"

#include <gtest/gtest.h>

#include "ad_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_simulation.h"

namespace {

using ad_testing::AdTest;
using ad_testing::EventLog;
using ad_testing::Quick;
using platform::AdmobBannerView;

// Runs banners through a load and checks where they sit, whether they show and which taps they
// take. Tests that need the outcome go through Loaded, which feeds both the loaded and the failed
// event into one log, so the test itself must read the log to know which came. The fixture keeps
// no reference to the banner, so the test's own pointer decides how long it lives.
class AdmobBanner : public AdTest {
 protected:
  // Subscribes before LoadAd so that neither outcome can be missed, then steps until one event is
  // logged. The wait is for the log's first entry, so the log has to be empty on entry.
  std::shared_ptr<AdmobBannerView> Loaded(std::shared_ptr<AdmobBannerView> banner) {
    banner->OnAdLoaded.Subscribe([this] { log.Add("loaded"); });
    banner->OnAdFailedToLoad.Subscribe([this](const std::string& e) { log.Add("failed: " + e); });
    banner->LoadAd();
    EXPECT_TRUE(StepUntil(log, 1));
    return banner;
  }
  EventLog log;
};

TEST_F(AdmobBanner, ItShowsOnceLoadedWhereItWasPutKeptOnTheScreen) {
  Settings(Quick("ADMOB", R"("latency_ms": [300, 300])"));
  struct Case {
    AdmobBannerView::Size size;
    float x, y;
    // x and y are given from the top left with y pointing down, so the expected bottom edge is 720
    // - y - height: for y = 55 and a height of 250 it is 415.
    engine::Vector2 at;  // bottom left, in canvas units of the 1280 x 720 screen
  };
  // The first case overshoots on the right and is held at 980, and the last one leaves the screen
  // at the left and the bottom (720 - 9000 - 50 is far below zero) and is held at 0, 0.
  const Case cases[] = {
      {AdmobBannerView::Size::MediumRectangle, 20000.0f, 55.0f, {980.0f, 720.0f - 55.0f - 250.0f}},
      {AdmobBannerView::Size::Banner, 100.0f, 200.0f, {100.0f, 720.0f - 200.0f - 50.0f}},
      {AdmobBannerView::Size::Banner, -50.0f, 9000.0f, {0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    auto banner = std::make_shared<AdmobBannerView>("unit", c.size, c.x, c.y);
    banner->LoadAd();
    Step();
    EXPECT_FALSE(banner->visible()) << "not before it loaded";
    // 0.4 seconds outlasts the fixed latency of 300 ms set above.
    world.StepSeconds(0.4);
    ASSERT_TRUE(banner->visible()) << c.x << ", " << c.y;
    EXPECT_FLOAT_EQ(banner->position().x, c.at.x) << c.x << ", " << c.y;
    EXPECT_FLOAT_EQ(banner->position().y, c.at.y) << c.x << ", " << c.y;
  }
  // The banners of the loop never subscribed to the log, so it is still empty here. Without x and
  // y the banner is centred: (1280 - 320) / 2 = 480.
  auto bottom = Loaded(std::make_shared<AdmobBannerView>("unit-b", AdmobBannerView::Size::Banner));
  EXPECT_FLOAT_EQ(bottom->position().x, (1280.0f - 320.0f) / 2.0f);
  bottom->Hide();
  EXPECT_FALSE(bottom->visible());
  bottom->Show();
  EXPECT_TRUE(bottom->visible());
  // Hide can be undone by Show, Destroy cannot.
  bottom->Destroy();
  bottom->Show();
  EXPECT_FALSE(bottom->visible());
}

TEST_F(AdmobBanner, AnUnfilledBannerStaysOffTheScreen) {
  Settings(Quick("ADMOB", R"("fill": 0)"));
  auto banner = Loaded(std::make_shared<AdmobBannerView>("unit", AdmobBannerView::Size::Banner));
  EXPECT_EQ(log.events(), std::vector<std::string>{"failed: No fill"});
  // Show alone must not put up a banner that has no ad to display.
  banner->Show();
  EXPECT_FALSE(banner->visible());
}

TEST_F(AdmobBanner, ItTakesTheTapsOnItButNotBesideIt) {
  Settings(Quick("ADMOB"));
  engine::GameObject* canvas = engine::GameObject::Create("Game canvas");
  canvas->AddComponent<engine::ui::Canvas>();
  const auto button = [&](const char* name, engine::Vector2 anchor) {
    engine::GameObject* go = engine::GameObject::Create(name, canvas->transform());
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = {60.0f, 30.0f};
    go->AddComponent<engine::ui::Image>();
    return go->AddComponent<engine::ui::Button>();
  };
  // On a screen 720 high the anchor lies 33 above the bottom edge at mid-width, inside the area
  // the default banner covers.
  engine::ui::Button* under = button("Under the banner", {0.5f, 25.0f / 720.0f + 8.0f / 720.0f});
  engine::ui::Button* beside = button("Beside it", {0.1f, 0.5f});
  auto banner = Loaded(std::make_shared<AdmobBannerView>("unit", AdmobBannerView::Size::Banner));
  Step();
  EXPECT_FALSE(engine::ui::Click(under));
  EXPECT_TRUE(engine::ui::Click(beside));
  // Its owner letting go of it takes it off the screen.
  banner.reset();
  Step();
  EXPECT_TRUE(engine::ui::Click(under));
}

}  // namespace
