// The hub as the game meets it: one persistent "PluginManager" for the run, the offline answers
// of its game-facing operations, and the framework's way back into a ride.

#include "framework/plugin_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/overlay/overlay.h"
#include "engine/store/player_prefs.h"
#include "support/test_world.h"

using engine::GameObject;
using engine::LogLevel;
using engine::Overlay;
using engine::PlayerPrefs;
using engine::SceneManager;
using framework::PluginManager;
using framework::RewardType_Quorvex;
using testing_support::TestWorld;

namespace {

// Covers the hub's lifetime, its answers without a connection, the revive hook and the coin
// balance, with a new TestWorld for each test and each offline case. EnsureExists creates the hub
// or returns the one Instance already holds, and that hub has to survive scene loads and win over
// any later one. Offline operations end in a toast or in nothing at all. ReviveRide only calls the
// handler the ride has installed, while AddCoins changes the stored "Coins" value.
TEST(PluginManagerHub, EnsureExistsMakesOnePersistentHubForTheRun) {
  TestWorld world;
  ASSERT_FALSE(PluginManager::Instance);
  PluginManager* hub = PluginManager::EnsureExists();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(PluginManager::Instance.get(), hub);
  EXPECT_EQ(hub->gameObject()->name, "PluginManager");
  EXPECT_TRUE(world.HasLog(engine::Application::persistentDataPath().string(), LogLevel::Info));
  EXPECT_EQ(PluginManager::EnsureExists(), hub);

  SceneManager::Register("Level1", 2, [](engine::SceneStages&) { GameObject::Create("Road"); });
  SceneManager::LoadScene("Level1");
  world.Step(2);
  // Confirms that the scene really changed; without it the persistence checks below could pass
  // with no load having happened.
  ASSERT_EQ(SceneManager::GetActiveScene().name, "Level1");
  EXPECT_EQ(PluginManager::Instance.get(), hub);
  EXPECT_EQ(GameObject::Find("PluginManager"), hub->gameObject());

  engine::Destroy(hub->gameObject());
  world.Step();
  // Once the object is destroyed, Instance must test false rather than keep pointing at it, so a
  // later EnsureExists can tell that there is no hub.
  EXPECT_FALSE(PluginManager::Instance);
}

TEST(PluginManagerHub, EnsureExistsFindsTheHubOfTheStartScene) {
  TestWorld world;
  SceneManager::Register("StartScene", 0, [](engine::SceneStages&) {
    GameObject::Create("PluginManager")->AddComponent<PluginManager>();
  });
  SceneManager::Register("Level1", 2, [](engine::SceneStages&) {
    GameObject::Create("GameManager")->AddComponent<PluginManager>();  // a careless second hub
  });
  SceneManager::LoadScene("StartScene");
  world.Step();
  PluginManager* startHub = PluginManager::Instance.get();
  ASSERT_NE(startHub, nullptr);
  // The scene has already made a hub, so the call must return that one and create nothing.
  EXPECT_EQ(PluginManager::EnsureExists(), startHub);

  SceneManager::LoadScene("Level1");
  world.Step(2);
  EXPECT_EQ(PluginManager::Instance.get(), startHub);
  EXPECT_TRUE(world.HasLog("A second PluginManager was created; the first one stays the hub", LogLevel::Error));
  EXPECT_EQ(engine::FindObjectsOfType<PluginManager>().size(), 1u);
  EXPECT_NE(GameObject::Find("GameManager"), nullptr);  // only the extra hub goes, not its object
}

struct OfflineCase {
  const char* operation;
  std::function<void(PluginManager&)> call;
  std::string toast;  // empty: the call shows nothing
};

TEST(PluginManagerHub, AnswersAsAfterAStartUpWithoutConnection) {
  const OfflineCase cases[] = {
      {"rewarded video to resume a ride",
       [](PluginManager& h) { h.ShowRewardedVideoAd(RewardType_Quorvex::WatchToResume); }, "Network Not Available"},
      {"rewarded video for coins", [](PluginManager& h) { h.ShowRewardedVideoAd(RewardType_Quorvex::Coins); },
       "Network Not Available"},
      {"level completed interstitial", [](PluginManager& h) { h.ShowLevelCompletedInterstitialAd(); }, ""},
      {"level failed interstitial", [](PluginManager& h) { h.ShowLevelFailedInterstitialAd(); }, ""},
      {"interstitial preload", [](PluginManager& h) { h.RequestInterstitial(); }, ""},
      {"rewarded video preload", [](PluginManager& h) { h.RequestRewardedVideoAd(); }, ""},
  };
  for (const OfflineCase& c : cases) {
    SCOPED_TRACE(c.operation);
    // A new world for each case keeps the toast and the logs of one operation out of the next.
    TestWorld world;
    PluginManager* hub = PluginManager::EnsureExists();
    world.Step();
    // Drops what start-up logged, so that the error check below concerns this operation alone.
    world.ClearLogs();
    c.call(*hub);
    EXPECT_EQ(Overlay::Get().currentToast(), c.toast);
    EXPECT_EQ(Overlay::Get().Shown().size(), c.toast.empty() ? 0u : 1u);
    EXPECT_FALSE(world.HasLog("", LogLevel::Error));
    // Nothing follows later either: no interstitial screen, no reward.
    world.StepSeconds(3.0);
    // The toast may have expired by now, in which case the loop has nothing to check; anything
    // still on screen has to be a toast.
    for (const auto& item : Overlay::Get().Shown()) EXPECT_EQ(item.kind, engine::OverlayKind::Toast);
  }
}

TEST(PluginManagerHub, RevivesTheRideThatInstalledItsRevive) {
  TestWorld world;
  PluginManager* hub = PluginManager::EnsureExists();
  // With no handler installed the call must log an error and return, not invoke an empty function.
  hub->ReviveRide();
  EXPECT_TRUE(world.HasLog("A revive was granted but no ride is waiting for it", LogLevel::Error));

  int revives = 0;
  hub->SetReviveHandler([&] { ++revives; });
  hub->ReviveRide();
  EXPECT_EQ(revives, 1);
  // The hub outlives scene loads, so a handler left in place could outlive the ride it refers to.
  // Passing nullptr removes it, and the count stays at 1 after the next call.
  hub->SetReviveHandler(nullptr);
  hub->ReviveRide();
  EXPECT_EQ(revives, 1);
}

TEST(PluginManagerHub, AddsRewardCoinsToTheStoredBalance) {
  TestWorld world;
  PluginManager* hub = PluginManager::EnsureExists();
  PlayerPrefs::SetInt("Coins", 500);
  // Rewards add to the stored value and do not replace it: 500 plus 1000 gives 1500, and 2000 more
  // gives 3500.
  hub->AddCoins(1000);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 1500);
  hub->AddCoins(2000);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 3500);
  // A balance near the top stays at the top instead of wrapping round to a debt.
  PlayerPrefs::SetInt("Coins", 2147483000);
  hub->AddCoins(2000);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 2147483647);
}

}  // namespace
