// The real launch-ad screen "BaseScene" over the smallest hub: the house ad appears when it is the
// first ready source and a picture is cached, its picture opens the advertised game's store page,
// and every way out loads the local game data and then the game's first scene.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "accounts/game_data_handler.h"
#include "ads/admob_handler_quorvex.h"
#include "ads/house_ad_fixture.h"
#include "content/framework_scenes.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_simulation.h"
#include "framework/quorvex_lib_handler_quorvex.h"
#include "platform/scripted_companion.h"

namespace house_ad_screen_test {
namespace {

using namespace house_ad_test;
using ads::MenuAdHandler_Quorvex;
using engine::LogLevel;
using engine::PlayerPrefs;

// Each test in this fixture follows one path. It arranges the hub's data or the cached picture,
// opens BaseScene, acts on the panel or waits, then watches frames go by until the scene "Menu" is
// active. Two traces tell what happened on the way: whether the panel was visible, and whether the
// game data file was written.
class HouseAdScreen : public HouseAdTest {
 protected:
  // The base SetUp has to run first, because the components are added to the hub object it
  // provides. "Menu" is registered with an empty body: arriving there is all the tests need to
  // see. The closing step gives the new components one frame before a test body starts.
  void SetUp() override {
    HouseAdTest::SetUp();
    hubObject->AddComponent<accounts::GameDataHandler>();
    hubObject->AddComponent<framework::QuorvexLibHandler_Quorvex>();
    hubObject->AddComponent<ads::AdmobHandler_Quorvex>();
    content::RegisterBaseScene(1);
    engine::SceneManager::Register("Menu", 2, [](engine::SceneStages&) {});
    world.Step();
  }

  // Its existence is the tests' evidence that the local game data was loaded before the game's
  // first scene.
  std::filesystem::path GameDataFile() const { return world.dataDir() / "GameData.dat"; }

  // Before the screen exists there is no instance, so a missing screen, a missing panel and an
  // inactive panel all count as "not shown". That makes it usable as a polling condition from the
  // first frame on.
  static bool PanelShown() {
    const auto* screen = MenuAdHandler_Quorvex::Instance.get();
    return screen && screen->MenuAd && screen->MenuAd->activeInHierarchy();
  }

  // Waits at most 10 frames and returns false if the scene is not active by then, so callers
  // assert on the result.
  bool OpenBaseScene() {
    engine::SceneManager::LoadScene(content::kBaseScene);
    return world.StepUntil([this] { return ActiveScene() == "BaseScene"; }, 10);
  }

  // Whatever decides the choice of ad, such as the MenuAds list, must be set before this call,
  // because the panel is expected within two frames of the scene opening.
  bool OpenWithPicture() {
    Cached(kAdvertised, "2030-02-01T00:00:00", picture);
    if (!OpenBaseScene()) return false;
    world.Step(2);
    return PanelShown();
  }

  // Frames until the game's first scene; whether the house-ad panel showed on the way.
  struct Way {
    bool reachedFirstScene = false;
    // Stays true once the panel was seen, even if it has closed again by the time the first scene
    // is active.
    bool panelShown = false;
  };
  // The default of 30 frames suits a walk with nothing to wait for; a panel that closes by itself
  // needs a larger limit.
  Way RunToFirstScene(int maxFrames = 30) {
    Way way;
    way.reachedFirstScene = world.StepUntil(
        [&] {
          // Sampled before the scene check, so the panel is also looked at in the frame that ends
          // the wait.
          way.panelShown = way.panelShown || PanelShown();
          return ActiveScene() == "Menu";
        },
        maxFrames);
    return way;
  }
};

// The only test here that starts without a cached picture: the hub downloads it, stores its day
// stamp and package name, and opens the screen itself. The 60 by 40 texture shows that the served
// picture was decoded. The last wait gets 4 * 60 = 240 frames, since the panel stays up for a
// while before it closes.
TEST_F(HouseAdScreen, FirstRunDownloadsThePictureAndShowsIt) {
  Serve(kLandscapeLink, picture);
  hub->ContinueToGame();
  ASSERT_TRUE(world.StepUntil([] { return PanelShown(); }, 60));
  EXPECT_EQ(ActiveScene(), "BaseScene");
  EXPECT_EQ(PlayerPrefs::GetString(kStamp), "2030-02-01T00:00:00");
  EXPECT_EQ(PlayerPrefs::GetString(kPackage), kAdvertised);
  const auto* shown = MenuAdHandler_Quorvex::Instance->menuAd.get();
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(shown->sprite.texture, nullptr);
  EXPECT_EQ(shown->sprite.texture->width(), 60);
  EXPECT_EQ(shown->sprite.texture->height(), 40);
  EXPECT_EQ(hub->startUp.launchAd, "quorvex");
  EXPECT_TRUE(MenuAdHandler_Quorvex::isAdLoaded);
  // Nobody is there to close it in a run without a window; it goes by itself.
  const Way way = RunToFirstScene(4 * 60);
  EXPECT_TRUE(way.reachedFirstScene);
  EXPECT_TRUE(std::filesystem::exists(GameDataFile()));
}

// The parameter is the whole MenuAds list, in the order the sources are tried.
class HouseAdShownFor : public HouseAdScreen, public ::testing::WithParamInterface<std::vector<ADS>> {};

TEST_P(HouseAdShownFor, MenuAds) {
  data->BaseData->MenuAds = GetParam();
  ASSERT_TRUE(OpenWithPicture());
  EXPECT_TRUE(MenuAdHandler_Quorvex::isAdLoaded);
  EXPECT_EQ(ActiveScene(), "BaseScene");
}

INSTANTIATE_TEST_SUITE_P(Sources, HouseAdShownFor,
                         ::testing::Values(std::vector<ADS>{ADS::QUORVEX}, std::vector<ADS>{ADS::QUORVEX, ADS::ADMOB},
                                           // The ADMOB interstitial is not loaded, so the walk goes on.
                                           std::vector<ADS>{ADS::ADMOB, ADS::QUORVEX},
                                           std::vector<ADS>{ADS::ADMOB, ADS::ADMOB, ADS::QUORVEX}));

struct StraightCase {
  const char* name;
  // Runs after the picture is cached and before the scene opens, so it can spoil exactly one
  // condition of an otherwise showable ad.
  std::function<void(framework::ServerDataHandler&)> arrange;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const StraightCase& c, std::ostream* os) { *os << c.name; }

class StraightToTheGame : public HouseAdScreen, public ::testing::WithParamInterface<StraightCase> {};

// Nothing to show: no panel, the local game data, then the game's first scene.
TEST_P(StraightToTheGame, WithoutAHouseAd) {
  // With a showable picture in place, a missing panel can only come from what the case arranges
  // next.
  Cached(kAdvertised, "2030-02-01T00:00:00", picture);
  GetParam().arrange(*data);
  ASSERT_TRUE(OpenBaseScene());
  const Way way = RunToFirstScene();
  EXPECT_TRUE(way.reachedFirstScene);
  EXPECT_FALSE(way.panelShown);
  EXPECT_TRUE(std::filesystem::exists(GameDataFile()));
  EXPECT_TRUE(platform::StoreLauncher::launches().empty());
}

// The last argument turns the case names into test names, which is why they are written without
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, StraightToTheGame,
    ::testing::Values(
        StraightCase{"ThisGameExcluded",
                     [](framework::ServerDataHandler& d) {
                       // This game stands second, behind another one, so the whole list has to be
                       // searched.
                       d.CommonData->MenuAd.excludeMenuAds =
                           std::vector<std::string>{"com.quorvex.othergame", engine::Application::identifier()};
                     }},
        StraightCase{"NoCachedPicture",
                     [](framework::ServerDataHandler&) {
                       std::filesystem::remove(engine::Application::persistentDataPath() / "quorvex_ad.jpg");
                     }},
        StraightCase{"OnlyAnUnloadedAdmobInterstitial",
                     [](framework::ServerDataHandler& d) { d.BaseData->MenuAds = std::vector<ADS>{ADS::ADMOB}; }},
        StraightCase{"AnotherSourceFirst",
                     [](framework::ServerDataHandler& d) {
                       // Unlike an ADMOB interstitial that is not loaded, this source ends the
                       // walk: QUORVEX behind it is not reached although its picture is cached.
                       d.BaseData->MenuAds = std::vector<ADS>{ADS::ENGINEADS, ADS::QUORVEX};
                     }},
        StraightCase{"EmptyList", [](framework::ServerDataHandler& d) { d.BaseData->MenuAds = std::vector<ADS>{}; }},
        StraightCase{"NoList", [](framework::ServerDataHandler& d) { d.BaseData->MenuAds.reset(); }},
        StraightCase{"NoConfiguration",
                     [](framework::ServerDataHandler& d) {
                       d.CommonData.reset();
                       d.BaseData.reset();
                     }},
        StraightCase{"ConnectionLostBeforeTheScreen",
                     [](framework::ServerDataHandler&) {
                       platform::NetworkReachability::Override(platform::NetworkReachability::State::NotReachable);
                     }},
        StraightCase{"LaunchAdAlreadyShownThisRun",
                     [](framework::ServerDataHandler&) { MenuAdHandler_Quorvex::isAdLoaded = true; }}),
    [](const ::testing::TestParamInfo<StraightCase>& info) { return std::string(info.param.name); });

// The file exists, so the screen gets as far as decoding it. The failure must take the day stamp
// along with the picture, so that no stamp stays behind for a picture that is gone.
TEST_F(HouseAdScreen, PictureThatDoesNotDecodeIsRemovedWithItsDayStamp) {
  Cached(kAdvertised, "2030-02-01T00:00:00", "\xff\xd8\xff\xe0 not really a picture");
  ASSERT_TRUE(OpenBaseScene());
  const Way way = RunToFirstScene();
  EXPECT_TRUE(way.reachedFirstScene);
  EXPECT_FALSE(way.panelShown);
  EXPECT_FALSE(std::filesystem::exists(PictureFile()));
  EXPECT_FALSE(PlayerPrefs::HasKey(kStamp));
  EXPECT_TRUE(std::filesystem::exists(GameDataFile()));
  EXPECT_TRUE(world.HasLog("The cached house-ad picture cannot be shown", LogLevel::Error));
}

TEST_F(HouseAdScreen, TapOpensTheStorePageAndComingBackGoesOn) {
  ASSERT_TRUE(OpenWithPicture());
  ASSERT_TRUE(engine::ui::Click(engine::ui::Find<engine::ui::Button>("MenuAdPicture")));
  ASSERT_EQ(platform::StoreLauncher::launches().size(), 1u);
  EXPECT_EQ(platform::StoreLauncher::launches()[0].link, "market://details?id=com.quorvex.nitroriders");
  world.Step();
  EXPECT_TRUE(PanelShown());  // still there while the player is in the store

  // Leaving for the store does not close the panel; the return does. No frame is stepped after the
  // resume, so the panel must be gone and the game data written within that notification.
  world.engine().NotifyPause(true);
  world.Step();
  EXPECT_TRUE(PanelShown());
  world.engine().NotifyPause(false);
  EXPECT_FALSE(PanelShown());
  EXPECT_TRUE(std::filesystem::exists(GameDataFile()));
  EXPECT_TRUE(RunToFirstScene().reachedFirstScene);
}

TEST_F(HouseAdScreen, AdvertisedNameThatIsNoApplicationIdentifierOpensNothing) {
  ASSERT_TRUE(OpenWithPicture());
  for (const char* name : {"", "nitroriders", "com.quorvex.x&referrer=evil", "../../com.quorvex.nitroriders"}) {
    SCOPED_TRACE(name);
    // Changed while the panel is already open, so the name has to be checked at the click. The
    // logs are cleared each round, or the error of an earlier name would satisfy the check.
    data->CommonData->MenuAd.QuorvexAd.PackageName = name;
    world.ClearLogs();
    ASSERT_TRUE(engine::ui::Click(engine::ui::Find<engine::ui::Button>("MenuAdPicture")));
    EXPECT_TRUE(platform::StoreLauncher::launches().empty());
    EXPECT_TRUE(world.HasLog("which is not an application identifier; no store page opens", LogLevel::Error));
  }
  EXPECT_TRUE(PanelShown());
}

TEST_F(HouseAdScreen, CloseLoadsTheGameDataThenTheFirstScene) {
  ASSERT_TRUE(OpenWithPicture());
  // Proves that the file found after the click was written by the click.
  ASSERT_FALSE(std::filesystem::exists(GameDataFile()));
  ASSERT_TRUE(engine::ui::Click(engine::ui::Find<engine::ui::Button>("MenuAdClose")));
  EXPECT_TRUE(std::filesystem::exists(GameDataFile()));
  EXPECT_FALSE(PanelShown());
  // Closing loads the data and hides the panel at once, but the scene change only follows in later
  // frames.
  EXPECT_EQ(ActiveScene(), "BaseScene");
  EXPECT_TRUE(RunToFirstScene().reachedFirstScene);
  EXPECT_TRUE(platform::StoreLauncher::launches().empty());
}

TEST_F(HouseAdScreen, ResumeWithoutThePanelChangesNothing) {
  data->BaseData->MenuAds = std::vector<ADS>{ADS::ADMOB};  // nothing to show: straight on
  ASSERT_TRUE(OpenBaseScene());
  ASSERT_TRUE(RunToFirstScene().reachedFirstScene);
  // A copy, so it keeps the visits as they were before the pause. The five frames afterwards give
  // a wrongly started scene load time to show up.
  const auto visited = world.engine().scenesVisited();
  world.engine().NotifyPause(true);
  world.engine().NotifyPause(false);
  world.Step(5);
  EXPECT_EQ(world.engine().scenesVisited(), visited);
}

// The picture is still cached on the second visit; what holds the ad back is that isAdLoaded
// stayed set from the first.
TEST_F(HouseAdScreen, SecondVisitInTheRunGoesStraightOn) {
  ASSERT_TRUE(OpenWithPicture());
  ASSERT_TRUE(engine::ui::Click(engine::ui::Find<engine::ui::Button>("MenuAdClose")));
  ASSERT_TRUE(RunToFirstScene().reachedFirstScene);

  ASSERT_TRUE(OpenBaseScene());
  const Way again = RunToFirstScene();
  EXPECT_TRUE(again.reachedFirstScene);
  EXPECT_FALSE(again.panelShown);
}

}  // namespace
}  // namespace house_ad_screen_test

namespace house_ad_screen_test {
namespace {

TEST_F(HouseAdScreen, AnAdvertisedGameAlreadyInstalledShowsNoHouseAd) {
  auto companion = std::make_shared<platform::ScriptedCompanion>();
  // Answers yes for the advertised package only, so asking about another one would let the ad
  // appear and fail the test.
  companion->ScriptBoolean("isAppInstalled", [](const platform::NativeArgs& args) {
    return !args.empty() && std::get<std::string>(args[0]) == kAdvertised;
  });
  // Has to be in place before the scene opens, because the installed check happens on the way to
  // the panel.
  framework::QuorvexLibHandler_Quorvex::Instance->nativeFunctionalities = companion;
  Cached(kAdvertised, "2030-02-01T00:00:00", picture);
  ASSERT_TRUE(OpenBaseScene());
  const Way way = RunToFirstScene();
  EXPECT_TRUE(way.reachedFirstScene);
  EXPECT_FALSE(way.panelShown);
  // One call means the answer is asked for once per visit, not on every frame.
  EXPECT_EQ(companion->CallsTo("isAppInstalled").size(), 1u);
}

}  // namespace
}  // namespace house_ad_screen_test
