// Sandbox ads drawn by the GL renderer in a window under Xvfb: the creative in the network's
// colour over an opaque panel, and the end card. Each frame is kept as a PNG for a look at the
// finished screen.

#include <gtest/gtest.h>

#include <cstdlib>

#include "ad_fixture.h"
#include "engine/overlay/overlay.h"
#include "engine/overlay/overlay_style.h"
#include "engine/render/image_io.h"
#include "engine/render/render_scene.h"
#include "platform/ad_screen.h"
#include "platform/admob_banner_view.h"
#include "platform/admob_sdk.h"
#include "platform/facebook_ads_sdk.h"

namespace {

using namespace platform;
using render_test::Near;
using render_test::PixelAt;

class AdScreenRender : public ad_testing::AdTest {
 protected:
  void SetUp() override {
    if (!render_test::VirtualDisplay::Shared().available())
      GTEST_SKIP() << render_test::VirtualDisplay::Shared().problem();
    window = render_test::SharedWindow(1280, 720);
    if (!window) GTEST_SKIP() << "No GL window could be opened on the display";
    ASSERT_TRUE(engine::WindowService::Install(world.engine(), window));
  }
  std::shared_ptr<engine::Window> window;
};

// Writes the frame where HT_AD_SCREENSHOT says (with `suffix` before its extension), else into
// the test's data folder.
void Keep(const engine::FrameImage& image, const std::filesystem::path& dataDir, const std::string& suffix) {
  const char* named = std::getenv("HT_AD_SCREENSHOT");
  std::filesystem::path file = named ? std::filesystem::path(named) : dataDir / "ad.png";
  file.replace_filename(file.stem().string() + suffix + file.extension().string());
  EXPECT_TRUE(engine::WritePng(file, image.width, image.height, image.rgba));
}

TEST_F(AdScreenRender, ARewardedVideoDrawsItsCreativeInTheNetworksColour) {
  Settings(ad_testing::Quick("ADMOB", R"("rewarded_seconds": 10)"));
  AdmobSdk::RewardedVideoAd& video = AdmobSdk::Get().rewardBasedVideo();
  video.LoadAd("unit");
  Step(2);
  ASSERT_TRUE(video.IsLoaded());
  video.Show();
  world.StepSeconds(3.5);
  engine::RenderService& renderer = engine::RenderService::Get();
  renderer.CaptureNextFrame();
  Step();
  const engine::FrameImage* image = renderer.lastCapture();
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->width, 1280);
  Keep(*image, world.dataDir(), "-rewarded");

  // The panel hides the game; the road and the sky of the creative are drawn in their colours.
  EXPECT_TRUE(Near(PixelAt(*image, 40, 360), engine::overlay::kPanel));
  EXPECT_TRUE(Near(PixelAt(*image, 800, 300), engine::overlay::Rgb(0x2A2F3A)));
  const engine::ui::Color tint = engine::overlay::Rgb(0x22936B);
  EXPECT_TRUE(Near(PixelAt(*image, 300, 560), tint * 0.9f + engine::ui::Color(0.1f), 4));
  // A third of the way, the progress bar is amber at its start and grey past its end.
  EXPECT_TRUE(Near(PixelAt(*image, 200, 138), engine::overlay::kAccent, 4));
  EXPECT_TRUE(Near(PixelAt(*image, 1000, 138), engine::overlay::kSecondary, 4));
}

TEST_F(AdScreenRender, AnInterstitialsEndCardFreezesTheCreativeUnderItsBanner) {
  Settings(ad_testing::Quick("FACEBOOK", R"("interstitial_seconds": 2)"));
  auto ad = FacebookAdsSdk::Get().CreateInterstitial("placement");
  ad->Register(engine::GameObject::Create("PluginManager"));
  ad->LoadAd();
  Step(2);
  ASSERT_TRUE(ad->Show());
  world.StepSeconds(2.5);
  engine::RenderService& renderer = engine::RenderService::Get();
  renderer.CaptureNextFrame();
  Step();
  const engine::FrameImage* image = renderer.lastCapture();
  ASSERT_NE(image, nullptr);
  Keep(*image, world.dataDir(), "-end-card");
  // The bar is full, and the end card dims the picture.
  EXPECT_TRUE(Near(PixelAt(*image, 1080, 138), engine::overlay::kAccent, 4));
  const engine::ui::Color sky = engine::overlay::Rgb(0x1D8C99) * 0.9f + engine::ui::Color(0.1f);
  EXPECT_TRUE(Near(PixelAt(*image, 250, 480), engine::overlay::Rgb(0x1A1D24) * 0.6f + sky * 0.4f, 5));
}

TEST_F(AdScreenRender, BannersSitOverTheGameWhereTheyWerePut) {
  Settings(ad_testing::Quick("ADMOB"));
  auto rectangle = std::make_shared<AdmobBannerView>("unit-m", AdmobBannerView::Size::MediumRectangle, 20000.0f, 55.0f);
  auto banner = std::make_shared<AdmobBannerView>("unit-b", AdmobBannerView::Size::Banner);
  rectangle->LoadAd();
  banner->LoadAd();
  Step(2);
  engine::RenderService& renderer = engine::RenderService::Get();
  renderer.CaptureNextFrame();
  Step();
  const engine::FrameImage* image = renderer.lastCapture();
  ASSERT_NE(image, nullptr);
  Keep(*image, world.dataDir(), "-banners");
  const engine::ui::Color tint = engine::overlay::Rgb(0x22936B);
  // The rectangle against the right edge, 55 from the top; the banner at the bottom centre.
  EXPECT_TRUE(Near(PixelAt(*image, 1270, 720 - 55 - 125), tint));
  EXPECT_TRUE(Near(PixelAt(*image, 1270, 720 - 20), engine::Color(0.0f, 0.0f, 0.0f, 1.0f), 8)) << "above it";
  EXPECT_TRUE(Near(PixelAt(*image, 490, 20), tint));
}

}  // namespace
