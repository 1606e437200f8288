// The framework's start-up from the start scene to the game's first scene, online and offline,
// with the server's answers scripted: which scenes are visited, what is fetched, which networks
// are started, and that every path ends in the game.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "ads/menu_ad_handler_quorvex.h"
#include "ads_on_main_thread.h"
#include "content/scene_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/net/scripted_web_backend.h"
#include "engine/render/image_io.h"
#include "engine/store/atomic_file.h"
#include "engine/store/player_prefs.h"
#include "framework/deployment.h"
#include "framework/plugin_manager.h"
#include "framework/server_data_handler.h"
#include "menus/take_in_game.h"
#include "platform/network_reachability.h"
#include "support/test_world.h"

namespace startup_test {
namespace {

using engine::ScriptedResponse;
using framework::PluginManager;
using platform::NetworkReachability;

// Runs the start-up from scene 0 against a scripted web backend and judges it by the scenes
// visited, the requests made, the log and the hub's state. Prepare sets the deployment, the
// network state and the answers shared by the tests; a test then adds or replaces answers, loads
// the first scene and steps until the game's scene is active. The deployment and the reachability
// override are global rather than part of the world, so Forget has to reset them afterwards.
constexpr const char* kServer = "http://ops.test";

// Both arguments are pasted in as raw JSON. menuAds must be a whole value such as "[1,0]", and
// extra must bring its own leading comma, because it lands just before the closing brace.
std::string BaseDocument(const std::string& menuAds, const std::string& extra = "") {
  return R"({"MenuAds":)" + menuAds + R"(,"InterstitialAds":[3,1,2],"AdsDelay":{"AdToAdDelay":30})" + extra + "}";
}

// Makes a real picture by writing a PNG to a temporary directory and reading the file back. The
// tests serve and cache these bytes under .jpg names.
std::string PictureBytes() {
  const auto file = testing_support::MakeTempDir("ht-picture") / "ad.png";
  // Eight wide by four high with four channels gives 128 bytes, each 200, alpha included.
  std::vector<uint8_t> rgba(8 * 4 * 4, 200);
  engine::WritePng(file, 8, 4, rgba);
  std::string bytes;
  engine::ReadWholeFile(file, bytes, 1 << 20);
  return bytes;
}

// A world whose deployment points at the scripted server, which answers the probe, the time and
// the shared document; the game's document is up to each test. The ad networks answer on the main
// thread, ADMOB as `admob` adds.
void Prepare(testing_support::TestWorld& world, const std::string& admob = "") {
  content_testing::AdsOnMainThread(world.dataDir(), admob);
  framework::Deployment deployment;
  deployment.PointAt(kServer);
  deployment.CommomDataFileName = "CommonData";
  deployment.BaseDataFileName = "BaseData";
  deployment.NextScene = "Menu";
  framework::Deployment::SetCurrent(deployment);
  NetworkReachability::Override(NetworkReachability::State::ReachableViaLocalAreaNetwork);
  // A static flag that outlives the world; left true by an earlier test, it would carry over into
  // this start.
  ads::MenuAdHandler_Quorvex::isAdLoaded = false;
  engine::PlayerPrefs::SetInt("ONETIME", 1);  // not the first launch: the title menu stays
  content::RegisterScenes();
  auto respond = [&](const std::string& path, ScriptedResponse r) { world.web()->Respond(kServer + path, std::move(r)); };
  respond("/generate_204", {204, "", ""});
  // The day comes first: 1-2-2030#3:4:5 is the first of February, which the online test expects
  // back as 2030-02-01T03:04:05.
  respond("/time.php", {200, "1-2-2030#3:4:5", ""});
  respond("/config/common.json",
          {200, R"({"MenuAd":{"QuorvexAd":{"Landscape_Link":"http://ops.test/ads/ad.jpg","PackageName":"com.quorvex.citydrift"}}})",
           ""});
  respond("/ads/ad.jpg", {200, PictureBytes(), ""});
}

// Without this the next test would start with this one's server address and network state. The
// fixture calls it in TearDown; a test outside the fixture has to call it itself.
void Forget() {
  NetworkReachability::Override(std::nullopt);
  framework::Deployment::SetCurrent({});
}

// Prepare runs before the test body and Launch is left to the test, so the body can still change
// the deployment or answer a path again. The later answer for a path replaces the one from
// Prepare.
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override { Prepare(world); }
  void TearDown() override { Forget(); }

  void Respond(const std::string& path, ScriptedResponse answer) { world.web()->Respond(kServer + path, std::move(answer)); }
  // Takes a function that runs when the request arrives, which lets a test change the conditions
  // in the middle of the start-up.
  void Respond(const std::string& path, engine::ScriptedWebBackend::Responder answer) {
    world.web()->Respond(kServer + path, std::move(answer));
  }
  void Launch() { engine::SceneManager::LoadScene(0); }
  // "Menu" is the NextScene that Prepare sets. False means that it was not active within the given
  // number of frames.
  bool ReachGame(int frames = 900) {
    return world.StepUntil([] { return engine::SceneManager::GetActiveScene().name == "Menu"; }, frames);
  }
  std::vector<std::string> Scenes() { return world.engine().scenesVisited(); }
  // Compares whole addresses, so a path with a query must be given with that query to match.
  bool Asked(const std::string& path) const {
    const auto r = world.web()->requests();
    return std::find(r.begin(), r.end(), kServer + path) != r.end();
  }
  bool Panel() const {
    auto* panel = engine::GameObject::Find("MenuAd");
    return panel && panel->activeInHierarchy();
  }

  testing_support::TestWorld world;
};

TEST_F(StartUp, WithoutAConnectionGoesStraightToTheGameWithLocalData) {
  framework::Deployment deployment = framework::Deployment::Current();
  // Takes precedence over the reachable network set by Prepare: not one request goes out, the
  // probe included.
  deployment.offline = true;
  framework::Deployment::SetCurrent(deployment);
  Launch();
  ASSERT_TRUE(ReachGame());
  EXPECT_EQ(Scenes(), (std::vector<std::string>{"SampleScene", "Menu"}));
  EXPECT_TRUE(world.web()->requests().empty());
  EXPECT_TRUE(std::filesystem::exists(world.dataDir() / "GameData.dat"));
  auto* hub = PluginManager::Instance.get();
  ASSERT_NE(hub, nullptr);
  EXPECT_FALSE(hub->isInternetAvailable);
  EXPECT_FALSE(hub->startUp.timeFromServer);
  EXPECT_TRUE(hub->currentDateTime.has_value());
  // Offline there is no document at all, not even the packed copy that stands in when a download
  // fails.
  EXPECT_FALSE(framework::ServerDataHandler::Instance->CommonData);
  EXPECT_FALSE(framework::ServerDataHandler::Instance->BaseData);
}

// One row of the launch-ad table. menuAds is the JSON list whose first entry decides the source: 1
// is the engine's ads, 0 the house ad and 2 ADMOB. picturePreCached puts the picture on disk
// before the start, and admob is a JSON fragment passed on to Prepare.
struct MenuAdCase {
  const char* name;
  std::string menuAds;
  bool picturePreCached;
  bool expectPicture;  // the house ad is on screen in "BaseScene"
  bool admobAsked;     // the ADMOB adapter's launch request ran
  std::string admob = "";  // how the ADMOB network behaves
};

TEST(StartUpLaunchAd, TheFirstLaunchAdSourceDecidesWhatIsPreparedAndShown) {
  const MenuAdCase cases[] = {
      {"engine ads first: nothing prepared, nothing shown", "[1,0]", false, false, false},
      {"house ad first: downloaded and shown", "[0,2]", false, true, false},
      {"admob first, not loaded: the cached house ad instead", "[2,0]", true, true, true, R"("failure": "no-fill")"},
      {"empty list: straight on", "[]", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row gets a fresh world, so no cached picture, log line or visited scene is carried over
    // from the row before.
    testing_support::TestWorld local;
    Prepare(local, c.admob);
    local.web()->Respond(std::string(kServer) + "/config/com.quorvex.highwaythrottle/base.json",
                         ScriptedResponse{200, BaseDocument(c.menuAds), ""});
    if (c.picturePreCached) {
      // Written before the first scene loads, so the start-up finds the picture already cached.
      std::string bytes = PictureBytes();
      engine::WriteFileAtomically(local.dataDir() / "quorvex_ad.jpg", bytes);
    }
    engine::SceneManager::LoadScene(0);
    bool sawPicture = false;
    const bool reached = local.StepUntil(
        [&] {
          auto* panel = engine::GameObject::Find("MenuAd");
          // Sampled on every step and kept once seen, because the panel belongs to a scene that is
          // gone by the time "Menu" is active.
          sawPicture |= panel && panel->activeInHierarchy();
          return engine::SceneManager::GetActiveScene().name == "Menu";
        },
        900);
    ASSERT_TRUE(reached);
    EXPECT_EQ(local.engine().scenesVisited(), (std::vector<std::string>{"SampleScene", "BaseScene", "Menu"}));
    EXPECT_EQ(sawPicture, c.expectPicture);
    // The failure line serves as proof that the request ran. That works because the row that asks
    // ADMOB first also gives it no fill; a request that succeeded would need another sign.
    EXPECT_EQ(local.HasLog("Admob Request Failed"), c.admobAsked);
    // The ADMOB row also expects "quorvex", since the cached house ad is what ends up on screen.
    EXPECT_EQ(PluginManager::Instance->startUp.launchAd, c.expectPicture ? "quorvex" : "none");
    // The remaining networks start once the hand-off is under way: three at once in their order,
    // the social network on a later dispatcher pass, the engine's own when the game takes over.
    std::vector<std::string> started;
    for (const auto& line : local.logs()) {
      if (line.text.ends_with(" Initialize")) started.push_back(line.text);
    }
    // Has to stop the test on a mismatch, as begin() + 3 below would run past the end of a shorter
    // list.
    ASSERT_EQ(started.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(started.begin(), started.begin() + 3),
              (std::vector<std::string>{"IronSourceHandler Initialize", "VungleAdHandler_Quorvex Initialize",
                                        "FacebookAdsHandler Initialize"}));
    // These two may come in either order, as long as both follow the first three.
    for (const char* later : {"FacebookHandler_Quorvex Initialize", "EngineAdsHandler_Quorvex Initialize"}) {
      EXPECT_NE(std::find(started.begin() + 3, started.end(), later), started.end()) << later;
    }
  }
  Forget();
}

TEST_F(StartUp, OnlineReadsBothDocumentsTheServersTimeAndStartsTheAdTimerFromTheDelay) {
  Respond("/config/com.quorvex.highwaythrottle/base.json", {200, BaseDocument("[1]"), ""});
  Launch();
  // Stops as soon as the data is ready instead of at the game, so that lastShown is read while it
  // is still close to the 30 of AdToAdDelay in BaseDocument.
  ASSERT_TRUE(world.StepUntil([] {
    auto* d = framework::ServerDataHandler::Instance.get();
    return d && d->isInitilized;
  }));
  auto* data = framework::ServerDataHandler::Instance.get();
  auto* hub = PluginManager::Instance.get();
  EXPECT_NEAR(hub->lastShown, 30.0f, 0.05f);
  ASSERT_TRUE(ReachGame());
  EXPECT_TRUE(hub->isInternetAvailable);
  EXPECT_EQ(data->commonSource, framework::ServerDataHandler::Source::Remote);
  EXPECT_EQ(data->baseSource, framework::ServerDataHandler::Source::Remote);
  EXPECT_TRUE(hub->startUp.timeFromServer);
  EXPECT_EQ(framework::ToIsoText(*hub->currentDateTime), "2030-02-01T03:04:05");
  EXPECT_TRUE(Asked("/gamedownload/installcount.php?gamesid=com.quorvex.highwaythrottle"));
}

TEST_F(StartUp, ASharedDocumentThatFailsComesFromThePackedCopyAndTheGamesFromTheServer) {
  // Replaces the good answer from Prepare. Each document falls back on its own, so the game's
  // document still counts as Remote.
  Respond("/config/common.json", {500, "down", ""});
  Respond("/config/com.quorvex.highwaythrottle/base.json", {200, BaseDocument("[1]"), ""});
  Launch();
  ASSERT_TRUE(ReachGame());
  auto* data = framework::ServerDataHandler::Instance.get();
  EXPECT_EQ(data->commonSource, framework::ServerDataHandler::Source::Packed);
  EXPECT_EQ(data->baseSource, framework::ServerDataHandler::Source::Remote);
  ASSERT_TRUE(data->CommonData);
  // The packed copy's links follow the deployment's host.
  const auto link = data->CommonData->MenuAd.QuorvexAd.Landscape_Link.value_or("");
  EXPECT_TRUE(link.starts_with(framework::Deployment::Current().PackedDocumentsHost)) << link;
}

TEST_F(StartUp, AConnectionLostBeforeTheHandOffStartsNoNetworkButStillReachesTheGame) {
  Respond("/config/com.quorvex.highwaythrottle/base.json", [](const std::string&) {
    // The connection drops while the game's document is being answered. The probe has already
    // succeeded and the document still arrives whole, so "BaseScene" is visited, but no network
    // starts and the install count is not asked for.
    NetworkReachability::Override(NetworkReachability::State::NotReachable);
    return ScriptedResponse{200, BaseDocument("[1]"), ""};
  });
  Launch();
  ASSERT_TRUE(ReachGame());
  EXPECT_EQ(Scenes(), (std::vector<std::string>{"SampleScene", "BaseScene", "Menu"}));
  EXPECT_FALSE(world.HasLog("IronSourceHandler Initialize"));
  EXPECT_FALSE(Asked("/gamedownload/installcount.php?gamesid=com.quorvex.highwaythrottle"));
}

TEST_F(StartUp, AGameDocumentThatIsRefusedFallsBackAndAnUnusableOneStillReachesTheGame) {
  // Valid JSON with status 200, but MenuAds is a string where the other tests send a list. The
  // refusal therefore comes from the document's content, not the transfer, and the error logged
  // must name the field.
  Respond("/config/com.quorvex.highwaythrottle/base.json", {200, R"({"MenuAds":"QUORVEX"})", ""});
  Launch();
  ASSERT_TRUE(ReachGame());
  EXPECT_TRUE(world.HasLog("MenuAds", engine::LogLevel::Error));
  EXPECT_EQ(framework::ServerDataHandler::Instance->baseSource, framework::ServerDataHandler::Source::Packed);
}

TEST_F(StartUp, ASceneAskedForByNameReplacesTheTitleMenu) {
  framework::Deployment deployment = framework::Deployment::Current();
  deployment.firstSceneOverride = "Garage";
  // Offline, so this test needs no answer for the game's document.
  deployment.offline = true;
  framework::Deployment::SetCurrent(deployment);
  Launch();
  ASSERT_TRUE(world.StepUntil([] { return engine::SceneManager::GetActiveScene().name == "Garage"; }));
  // Compared with no step in between: the recorded number must be the very frame on which "Garage"
  // was first seen active.
  EXPECT_EQ(PluginManager::Instance->startUp.firstSceneFrames, world.engine().time().frameCount);
}

}  // namespace
}  // namespace startup_test
