// The house-ad picture's refresh during the start-up: fetched at most once a calendar day and again
// when the advertised game changes, and whatever happens the start-up goes on to "BaseScene".

#include "ads/quorvex_ad_handler_quorvex.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ads/house_ad_fixture.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/store/player_prefs.h"

namespace quorvex_ad_handler_test {
namespace {

using namespace house_ad_test;
using engine::LogLevel;
using engine::PlayerPrefs;

// Each test plants what an earlier run left (package name, day stamp, picture file), scripts the
// web answer, runs the hub's ContinueToGame and then compares the requests made, the stored keys
// and the picture's bytes. The seeding has to come first, because the choice between fetching and
// keeping the picture falls inside that call. Success is told by the loading of "BaseScene",
// counted here through a scene-loaded callback, so a refresh that stalls the start-up fails a test
// just as a wrong fetch does.
class HouseAdRefresh : public HouseAdTest {
 protected:
  void SetUp() override {
    HouseAdTest::SetUp();
    engine::SceneManager::Register("BaseScene", 1, [](engine::SceneStages&) {});
    engine::SceneManager::AddSceneLoaded([this](const engine::SceneInfo& scene) {
      if (scene.name == "BaseScene") ++handOvers;
    });
    world.Step();
  }

  // The start-up from the version check on; true once it has handed over to the launch-ad screen
  // exactly once.
  bool ContinueToGame() {
    // The count is compared with its value before this call, since one test runs the start-up
    // several times in the same world and the counter is not reset in between.
    const int before = handOvers;
    hub->ContinueToGame();
    const bool handedOver = world.StepUntil([&] { return handOvers > before; }, 120);
    // The extra frames give a second hand-over time to appear; without them a scene loaded twice
    // could pass as loaded once.
    world.Step(3);
    return handedOver && handOvers == before + 1;
  }

  int handOvers = 0;
};

struct RefreshCase {
  const char* name;
  std::string previousPkg;  // empty: not stored
  std::string stamp;        // empty: not stored
  framework::DateTime now;  // the trusted clock
  bool downloads;
};

// GoogleTest picks this up to print a failing case by its name.
void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }

class HouseAdRefreshByDay : public HouseAdRefresh, public ::testing::WithParamInterface<RefreshCase> {};

TEST_P(HouseAdRefreshByDay, FetchesThePictureOnceADayAndWhenTheAdvertisedGameChanges) {
  const RefreshCase& c = GetParam();
  // Only with both keys absent is there no picture on disk either. The cases lacking just one key
  // keep the old picture, which shows that a cached file alone does not prevent a fetch.
  const bool firstRun = c.previousPkg.empty() && c.stamp.empty();
  // 8 x 8 against the served 60 x 40, so the bytes tell which of the two pictures is in the file
  // afterwards.
  const std::string oldPicture = Png(8, 8);
  Cached(c.previousPkg, c.stamp, firstRun ? "" : oldPicture);
  Serve(kLandscapeLink, picture);
  hub->currentDateTime = c.now;

  ASSERT_TRUE(ContinueToGame());
  EXPECT_TRUE(houseAd->isIntialized);
  if (c.downloads) {
    // The secure link is fetched as configured.
    EXPECT_EQ(world.web()->requests(), std::vector<std::string>{kLandscapeLink});
    EXPECT_EQ(ReadBytes(PictureFile()), picture);
    // The stamp holds the day without the time: a clock at 00:00:30 on 1 February is stored as
    // 2030-02-01T00:00:00.
    EXPECT_EQ(PlayerPrefs::GetString(kStamp), framework::ToIsoText(std::chrono::floor<std::chrono::days>(c.now)));
    EXPECT_EQ(PlayerPrefs::GetString(kPackage), kAdvertised);
  } else {
    // The link is served in these cases too, so an unwanted fetch would succeed and be seen in the
    // request list.
    EXPECT_TRUE(world.web()->requests().empty());
    EXPECT_EQ(ReadBytes(PictureFile()), oldPicture);
    EXPECT_EQ(PlayerPrefs::GetString(kStamp), c.stamp);
    EXPECT_EQ(PlayerPrefs::GetString(kPackage), c.previousPkg);
  }
}

// The calendar day decides, not the hours gone by: 23:59 on the stamped day fetches nothing, while
// 00:00:30 on the next day does. A stamp one day ahead of the clock fetches as well, so the
// stamped day must equal today rather than merely not be older.
INSTANTIATE_TEST_SUITE_P(
    Cases, HouseAdRefreshByDay,
    ::testing::Values(
        RefreshCase{"FirstRun", "", "", kNow, true},
        RefreshCase{"SameDay", kAdvertised, "2030-02-01T00:00:00", kNow, false},
        RefreshCase{"SameDayAMinuteBeforeMidnight", kAdvertised, "2030-02-01T00:00:00", kToday + 23h + 59min, false},
        RefreshCase{"ADayLater", kAdvertised, "2030-01-31T00:00:00", kNow, true},
        RefreshCase{"JustAfterTheNextMidnight", kAdvertised, "2030-01-31T00:00:00", kToday + 30s, true},
        RefreshCase{"AYearLater", kAdvertised, "2029-02-01T00:00:00", kNow, true},
        RefreshCase{"AdvertisedGameChangedTheSameDay", "com.quorvex.oldgame", "2030-02-01T00:00:00", kNow, true},
        RefreshCase{"AdvertisedGameKnownButNoDayStamp", kAdvertised, "", kNow, true},
        RefreshCase{"DayStampWithoutAdvertisedGame", "", "2030-02-01T00:00:00", kNow, true},
        RefreshCase{"DayStampThatCannotBeRead", kAdvertised, "yesterday", kNow, true},
        RefreshCase{"ImpossibleDay", kAdvertised, "2030-02-30T00:00:00", kNow, true},
        RefreshCase{"DayStampFromAClockRunningAhead", kAdvertised, "2030-02-02T00:00:00", kNow, true}),
    [](const ::testing::TestParamInfo<RefreshCase>& info) { return std::string(info.param.name); });

TEST_F(HouseAdRefresh, UnreadableDayStampIsLoggedAndTheCacheIsRenewed) {
  // The day and the package both match the present ones, so only the stamp's form, a space for the
  // T and no seconds, can cause the fetch.
  Cached(kAdvertised, "2030-02-01 00:00", picture);
  Serve(kLandscapeLink, picture);
  ASSERT_TRUE(ContinueToGame());
  EXPECT_TRUE(
      world.HasLog("The house ad's last download day cannot be read; the picture is fetched again", LogLevel::Error));
  EXPECT_EQ(PlayerPrefs::GetString(kStamp), "2030-02-01T00:00:00");
}

TEST_F(HouseAdRefresh, PortraitGameFetchesThePortraitPicture) {
  // Only the portrait link is served, and the exact request list below rules out that the
  // landscape one was tried first.
  hub->isPotraitGame = true;
  Serve(kPortraitLink, picture);
  ASSERT_TRUE(ContinueToGame());
  EXPECT_EQ(world.web()->requests(), std::vector<std::string>{kPortraitLink});
  EXPECT_EQ(ReadBytes(PictureFile()), picture);
}

struct FailureCase {
  const char* name;
  engine::ScriptedResponse answer;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class HouseAdDownloadFailure : public HouseAdRefresh, public ::testing::WithParamInterface<FailureCase> {};

// Nothing is stored, the earlier picture stays, and the start-up still goes on.
TEST_P(HouseAdDownloadFailure, StoresNothingAndStillHandsOver) {
  const std::string oldPicture = Png(8, 8);
  // The stamp is two days old, so a download is due and the failure is met on the way to replacing
  // an existing picture.
  Cached(kAdvertised, "2030-01-30T00:00:00", oldPicture);
  world.web()->Respond(kLandscapeLink, GetParam().answer);

  ASSERT_TRUE(ContinueToGame());
  EXPECT_TRUE(world.HasLog("The house ad's picture could not be downloaded", LogLevel::Error));
  // A failed download leaves the flag false, unlike an unreachable network or an unusable address,
  // after which it is true.
  EXPECT_FALSE(houseAd->isIntialized);
  EXPECT_EQ(ReadBytes(PictureFile()), oldPicture);
  EXPECT_EQ(PlayerPrefs::GetString(kStamp), "2030-01-30T00:00:00");
  EXPECT_EQ(PlayerPrefs::GetString(kPackage), kAdvertised);
}

// The last case answers 200 with 4194305 bytes, one more than 4 MiB, so a good status is not
// enough for the body to be stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, HouseAdDownloadFailure,
    ::testing::Values(FailureCase{"ConnectionLost", {0, "", "Connection reset by peer"}},
                      FailureCase{"NotFound", {404, "<html>not here</html>", ""}},
                      FailureCase{"ServerError", {503, "", ""}},
                      FailureCase{"LargerThanAPictureMayBe", {200, std::string((4u << 20) + 1, 'x'), ""}}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(HouseAdRefresh, UnreachableNetworkFetchesNothingAndGoesOn) {
  platform::NetworkReachability::Override(platform::NetworkReachability::State::NotReachable);
  // Nothing is cached and the link would answer, which leaves the network state as the only reason
  // for not fetching.
  Serve(kLandscapeLink, picture);
  ASSERT_TRUE(ContinueToGame());
  EXPECT_TRUE(houseAd->isIntialized);
  EXPECT_TRUE(world.web()->requests().empty());
  EXPECT_FALSE(std::filesystem::exists(PictureFile()));
  EXPECT_FALSE(PlayerPrefs::HasKey(kStamp));
  EXPECT_FALSE(PlayerPrefs::HasKey(kPackage));
}

struct AddressCase {
  const char* name;
  std::optional<std::string> link;
};

// A configured address that is no web address is never fetched; the cached picture stays in use.
TEST_F(HouseAdRefresh, PictureAddressThatIsNoWebAddressIsNotFetched) {
  const AddressCase cases[] = {
      {"a local file", "file:///etc/passwd"},
      {"another scheme", "ftp://ads.quorvex.test/house.jpg"},
      {"not configured", std::nullopt},
  };
  for (const AddressCase& c : cases) {
    SCOPED_TRACE(c.name);
    data->CommonData->MenuAd.QuorvexAd.Landscape_Link = c.link;
    world.ClearLogs();
    // The previous round left the flag true and its error in the log; both are reset so that each
    // address has to produce them itself.
    houseAd->isIntialized = false;
    ASSERT_TRUE(ContinueToGame());
    EXPECT_TRUE(world.HasLog("is not a web address; the cached picture is kept", LogLevel::Error));
    EXPECT_TRUE(houseAd->isIntialized);
    EXPECT_TRUE(world.web()->requests().empty());
    // With no stamp stored the picture stays due, so the next round, or a later start-up with a
    // usable address, is not held back by this one.
    EXPECT_FALSE(PlayerPrefs::HasKey(kStamp));
  }
}

}  // namespace
}  // namespace quorvex_ad_handler_test
