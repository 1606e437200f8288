// Rewarded videos from the game's screens, end to end and headless: a hub with the real adapters
// over the sandbox networks as the packed settings make them, and the headless viewer watching
// each video to the end. WATCH on a real ride's revive offer rides on from the crash; DOUBLE COINS
// on its finish menu and FREE COINS in the garage's top bar add their coins.

#include <gtest/gtest.h>

#include "ad_hub_fixture.h"
#include "content/scene_registry.h"
#include "engine/core/time.h"
#include "engine/overlay/overlay.h"
#include "framework/plugin_manager.h"
#include "platform/ad_sandbox.h"
#include "platform/ad_screen.h"
#include "ride/game_manager.h"
#include "ride/ride_stats.h"
#include "ride_scene_fixture.h"

namespace content_test {
namespace {

using framework::ADS;
using framework::PluginManager;
using framework::RewardType_Quorvex;

class RewardedVideos : public RideScene {
 protected:
  RewardedVideos() {
    platform::AdSandbox::SetSeed(11);
    ride::RideStats::Reset();
  }
  // Crashes into the rail, with a video loaded by then.
  void Crash() {
    world.StepSeconds(3.0);
    ASSERT_GT(SecondsUntil([&] { return VideoLoaded(*hub); }, 30.0), -1.0) << "no network had a video";
    ASSERT_TRUE(Press("SteerRight"));
    ASSERT_GT(SecondsUntil([&] { return !Controller()->enabled(); }, 6.0), 0.0);
    Lift("SteerRight");
    ASSERT_TRUE(Shown("SaveMe"));
  }
  static int Coins() { return PlayerPrefs::GetInt("Coins", 0); }

  PluginManager* hub = MakeAdHub(world);
};

TEST_F(RewardedVideos, ACrashWatchedThroughAVideoRidesOnFromTheCrash) {
  Load({.coins = 500});
  hub->RequestRewardedVideoAd();
  ASSERT_NO_FATAL_FAILURE(Crash());
  const float crashedAt = BikeAt().z;

  const size_t requestsBefore = hub->adJournal.requests().size();
  ASSERT_TRUE(Click("WatchButton"));
  world.Step();
  const platform::AdScreen* screen = platform::AdSandbox::Get().screen();
  ASSERT_NE(screen, nullptr) << "the video is on screen";
  EXPECT_TRUE(Shown("SaveMe")) << "the offer waits behind the video";

  // The viewer watches to the end and closes the end card; the revive follows.
  const double revivedAfter = SecondsUntil([&] { return Controller()->enabled(); }, 30.0);
  ASSERT_GT(revivedAfter, 0.0);
  // Every network's packed video runs ten seconds or more.
  EXPECT_GE(revivedAfter, 10.0);
  EXPECT_EQ(platform::AdSandbox::Get().screen(), nullptr);
  EXPECT_FALSE(Shown("SaveMe"));
  EXPECT_FALSE(Shown("FinishMenu"));
  EXPECT_EQ(ride::RideStats::Get().revives, 1);
  EXPECT_EQ(hub->RewardPlacement, RewardType_Quorvex::None);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  ASSERT_EQ(hub->adJournal.rewards().size(), 1u);
  EXPECT_EQ(hub->adJournal.rewards()[0].placement, RewardType_Quorvex::WatchToResume);
  EXPECT_NEAR(BikeAt().x, 0.0f, 0.5f);
  EXPECT_NEAR(BikeAt().z, crashedAt, 5.0f);

  // On the road again, and the next video is on its way.
  world.StepSeconds(3.0);
  EXPECT_GT(Speed(), 20.0f);
  EXPECT_GT(BikeAt().z, crashedAt + 20.0f);
  EXPECT_TRUE(world.HasLog("On Rewarded Video Finished:::WatchToResume"));
  EXPECT_GT(hub->adJournal.requests().size(), requestsBefore);
}

// A phone pauses the game behind a full-screen ad, so a timed ride's clock waits for the video too.
TEST_F(RewardedVideos, AVideoLongerThanTheTimeLeftStillRidesOnWithTheClockWhereItWas) {
  Load({.driveType = 0, .coins = 500});
  hub->RequestRewardedVideoAd();
  ASSERT_NO_FATAL_FAILURE(Crash());
  auto* manager = engine::FindObjectOfType<ride::GameManager>();
  ASSERT_NE(manager, nullptr);
  manager->checkpointTime = 6;  // every packed video runs ten seconds or more
  ASSERT_TRUE(Click("WatchButton"));
  world.Step();
  ASSERT_NE(platform::AdSandbox::Get().screen(), nullptr);
  ASSERT_GT(SecondsUntil([&] { return Controller()->enabled(); }, 30.0), 10.0);
  EXPECT_EQ(ride::RideStats::Get().revives, 1);
  EXPECT_EQ(ride::RideStats::Get().timeUps, 0);
  EXPECT_FALSE(Shown("FinishMenu"));
  // Had the clock run behind the video it would have run out; what it lost went by around it.
  EXPECT_GT(manager->checkpointTime, 0) << "the clock stood still behind the video";
}

TEST_F(RewardedVideos, DoubleCoinsOnTheFinishMenuAddsTwoThousandOnceTheVideoIsWatched) {
  Load({.coins = 500});
  hub->RequestRewardedVideoAd();
  ASSERT_NO_FATAL_FAILURE(Crash());
  ASSERT_TRUE(Click("CloseButton"));
  ASSERT_GT(SecondsUntil([&] { return Shown("FinishMenu"); }, 2.0), 0.0);
  ASSERT_TRUE(Shown("DoubleCoins"));
  const int before = Coins();  // with the ride's near passes
  ASSERT_TRUE(Click("DoubleCoins"));
  world.Step();
  ASSERT_NE(platform::AdSandbox::Get().screen(), nullptr);
  ASSERT_GT(SecondsUntil([&] { return Coins() != before; }, 30.0), 0.0);
  EXPECT_EQ(Coins(), before + 2000);
  EXPECT_EQ(Overlay::Get().currentToast(), "2000 Cash Added Successfully");
  EXPECT_EQ(ride::RideStats::Get().revives, 0);
  EXPECT_TRUE(Shown("FinishMenu"));
}

struct FreeCoinsRow {
  const char* name;
  bool videoOffered;
  int added;
  const char* toast;
};

TEST_F(RewardedVideos, FreeCoinsInTheGarageAddsAThousandAfterAVideoAndSaysSoWithoutOne) {
  const FreeCoinsRow rows[] = {
      {"NoVideo", false, 0, "No Ads please try later..."},
      {"Watched", true, 1000, "1000 Cash Added Successfully"},
  };
  for (const FreeCoinsRow& row : rows) {
    SCOPED_TRACE(row.name);
    PlayerPrefs::SetInt("ONETIME", 1);
    PlayerPrefs::SetInt("Coins", 500);
    content::RegisterScenes();
    SceneManager::LoadScene("Garage");
    world.Step(2);
    ASSERT_EQ(SceneManager::GetActiveScene().name, "Garage");
    const int before = Coins();
    hub->LoadedRewardedAd = ADS::NONE;
    if (row.videoOffered) {
      hub->RequestRewardedVideoAd();
      ASSERT_GT(SecondsUntil([&] { return VideoLoaded(*hub); }, 30.0), -1.0);
    }
    ASSERT_TRUE(Click("FreeCoins"));
    world.Step();
    SecondsUntil([&] { return Coins() != before; }, row.videoOffered ? 30.0 : 1.0);
    world.Step(2);
    EXPECT_EQ(Coins(), before + row.added);
    EXPECT_EQ(ui::Find<ui::Text>("TotalCoins")->text, std::to_string(before + row.added)) << "the top bar's balance";
    EXPECT_EQ(Overlay::Get().currentToast(), row.toast);
  }
}

}  // namespace
}  // namespace content_test
