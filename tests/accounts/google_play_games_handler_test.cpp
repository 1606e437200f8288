// The games service as the game meets it: the saved-game merge's four cases, failures of the
// exchange, what happens offline, the sign-in toggle, the prompt that asks once, and reports made
// offline reaching the service exactly once after the next sign-in, across restarts too.

#include "accounts/google_play_games_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "accounts/games_service_fixture.h"
#include "framework/game_constants.h"
#include "platform/games_cloud.h"
#include "platform/network_reachability.h"

namespace {

namespace fs = std::filesystem;
using accounts::GameData;
using accounts::GooglePlayGamesHandler;
using games_testing::GamesServiceTest;
using SignInType = GooglePlayGamesHandler::SignInType;

// Milliseconds in the past, so a save committed during a test gets a later time and the two can be
// told apart.
constexpr std::int64_t kCloudSavedAt = 1700000000000;
// These must match the compact form that the record writer produces, since the device's file and
// the cloud slot are compared with them as whole strings.
const std::string kRated = R"({"isRated":true})";
const std::string kUnrated = R"({"isRated":false})";

class SavedGameTest : public GamesServiceTest {
 public:
  // The settings are written before anything uses the games service, which reads them once at
  // first use. The launch screen is put up disabled, so only the end of the exchange can move the
  // game on to "Menu".
  SavedGameTest() {
    Settings(R"({"signIn":"accept","latencyMs":40})");
    Online();
    OnLaunchScreen();
  }
  // Puts a save straight into the cloud's folder without going through the service. The file name
  // carries the save time, which is how Cloud() later reports kCloudSavedAt for an untouched slot.
  void CloudHolds(const std::string& json) const {
    const fs::path slot = world.dataDir() / platform::GamesCloud::kFolder / "saves" / "GameName";
    // An output file stream does not create missing folders, so without this the save would
    // silently not be written.
    fs::create_directories(slot);
    std::ofstream(slot / (std::to_string(kCloudSavedAt) + ".save"), std::ios::binary) << json;
  }
  // Leaves the record in the device's file only. It has to be in memory while it is saved and is
  // dropped afterwards, so a test that finds a record in memory later knows that the code under
  // test put it there.
  void DeviceHolds(bool rated) {
    gameData->GameData = GameData{rated};
    gameData->CheckInItSave();
    gameData->GameData.reset();
  }
  // The cloud slot's text and when it was saved.
  std::pair<std::string, std::int64_t> Cloud() const {
    // A separate cloud object over the same data folder, so the answer comes from what is stored
    // there and not from the state of the running service.
    platform::GamesCloud cloud(world.dataDir());
    platform::SavedGameVersion version;
    std::string bytes;
    // A slot that cannot be opened or read gives a pair that matches no expected text or time, so
    // the comparison fails instead of passing on empty values.
    if (!cloud.OpenSlot("GameName", version) || !cloud.ReadSlot(version, bytes)) return {"?", -1};
    return {bytes, version.modifiedMs};
  }
  std::string LocalFile() { return gameData->getLocalGameData(framework::GameConstants_Quorvex::LocalGameDataPath()); }
};

// One row of the merge table. An empty optional means that side has no save at all, which differs
// from a save that says not rated.
struct MergeCase {
  const char* name;
  std::optional<std::string> cloud;
  std::optional<bool> localRated;
  bool ratedAfter;
  bool committed;
  std::vector<std::string> lines;
};

// Makes a failing row print its name; without it the test library would fall back to dumping the
// bytes of the struct.
void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class MergeRows : public SavedGameTest, public ::testing::WithParamInterface<MergeCase> {};

// Sets up both sides, signs in for the cloud data and checks where the record, file and slot end.
// The device's record wins when both exist: with the cloud rated and the device not rated, all
// three end not rated and the cloud is written again. The cloud's record is used only when the
// device has none.
TEST_P(MergeRows, TheRecordFileAndCloudEndAsTheTableSaysThenTheGameStarts) {
  const MergeCase& c = GetParam();
  if (c.cloud) CloudHolds(*c.cloud);
  if (c.localRated) DeviceHolds(*c.localRated);
  games->SignIn(SignInType::CLOUD_DATA);
  Settle();

  ASSERT_TRUE(gameData->GameData);
  EXPECT_EQ(gameData->GameData->isRated, c.ratedAfter);
  EXPECT_EQ(LocalFile(), c.ratedAfter ? kRated : kUnrated);
  const auto [cloud, savedAt] = Cloud();
  EXPECT_EQ(cloud, c.ratedAfter ? kRated : kUnrated);
  // The text alone cannot show whether the cloud was written. In the reinstall row the slot holds
  // the rated text before and after, and only the unchanged time proves that nothing was
  // committed.
  if (c.committed) {
    EXPECT_GT(savedAt, kCloudSavedAt);
  } else {
    EXPECT_EQ(savedAt, kCloudSavedAt);
  }
  // The lines are gathered by prefix, local ones first, so the table's order is that of this
  // gathering and says nothing about which was logged first. They are logged at error level
  // although nothing went wrong.
  std::vector<std::string> lines = ErrorLines("Local Data::::");
  for (const std::string& line : ErrorLines("Cloud Data::::")) lines.push_back(line);
  EXPECT_EQ(lines, c.lines);
  EXPECT_TRUE(world.HasLog("Login Success", engine::LogLevel::Info));
  EXPECT_TRUE(games->isInitialized);
  EXPECT_TRUE(games->isSignIn);
  // Exactly one visit: the exchange must start the game, and must not do so twice.
  EXPECT_EQ(Visits("Menu"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MergeRows,
    ::testing::Values(
        MergeCase{
            "BothEmpty", std::nullopt, std::nullopt, false, true, {"Local Data::::New Data", "Cloud Data::::New Data"}},
        MergeCase{
            "NewDeviceForTheServiceWithALocalRecord", std::nullopt, true, true, true, {"Local Data::::" + kRated}},
        MergeCase{"ReinstallWithACloudSave", kRated, std::nullopt, true, false, {"Cloud Data::::" + kRated}},
        MergeCase{"BothPresentAndDifferent",
                  kRated,
                  false,
                  false,
                  true,
                  {"Local Data::::" + kUnrated, "Cloud Data::::" + kRated}}),
    [](const auto& info) { return std::string(info.param.name); });

// One way for the exchange to fail, given as service settings, with the record expected in memory
// afterwards.
struct FailureCase {
  const char* name;
  const char* settings;
  bool ratedAfter;  // the device's file says rated; the record in memory, before, does not
  // When false, the record in memory is left empty before the sign-in, as when the game starts
  // with a connection and has read nothing yet.
  bool loadedBefore = true;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class ExchangeFailures : public SavedGameTest, public ::testing::WithParamInterface<FailureCase> {};

// The device's file says rated, while the record in memory says not rated or is absent. The final
// value therefore shows whether the file was read: a failed open keeps a record already in memory
// (false) and loads the file only if there was none (true). The other failures load the file in
// any case.
TEST_P(ExchangeFailures, TheCloudIsLeftAloneAndTheGameStartsAnyway) {
  Settings(GetParam().settings);
  CloudHolds(kUnrated);
  DeviceHolds(true);
  if (GetParam().loadedBefore) gameData->GameData = GameData{false};
  games->SignIn(SignInType::CLOUD_DATA);
  Settle();

  ASSERT_TRUE(gameData->GameData);
  EXPECT_EQ(gameData->GameData->isRated, GetParam().ratedAfter);
  // Text and time are compared together, so even rewriting the same text to the cloud would fail
  // the test.
  EXPECT_EQ(Cloud(), std::make_pair(kUnrated, kCloudSavedAt));
  // Both kinds of merge line must be missing, which shows that the exchange ended before the two
  // records were compared.
  EXPECT_TRUE(ErrorLines("Local Data::::").empty());
  EXPECT_TRUE(ErrorLines("Cloud Data::::").empty());
  EXPECT_TRUE(games->isInitialized);
  EXPECT_EQ(Visits("Menu"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExchangeFailures,
    ::testing::Values(
        // The record stays as it was loaded before.
        FailureCase{"OpenFails", R"({"signIn":"accept","latencyMs":40,"savedGame":"open-fails"})", false},
        // Nothing had loaded the record yet (the start-up with a connection).
        FailureCase{"OpenFailsBeforeAnyLoad", R"({"signIn":"accept","latencyMs":40,"savedGame":"open-fails"})", true,
                    false},
        // The device's record is loaded.
        FailureCase{"ReadFails", R"({"signIn":"accept","latencyMs":40,"savedGame":"read-fails"})", true},
        FailureCase{"SignInCancelled", R"({"signIn":"cancel","latencyMs":40})", true},
        FailureCase{"SignInFails", R"({"signIn":"fail","latencyMs":40})", true}),
    [](const auto& info) { return std::string(info.param.name); });

// An unreadable cloud save is treated like an empty slot: the log holds the line for the device's
// record, and that record is committed over the bytes in the cloud.
TEST_F(SavedGameTest, ACloudSaveThatIsNoRecordIsReplacedByTheDevicesRecord) {
  CloudHolds("\x01\x02 not a record");
  DeviceHolds(true);
  games->SignIn(SignInType::CLOUD_DATA);
  Settle();
  EXPECT_EQ(Cloud().first, kRated);
  EXPECT_EQ(ErrorLines("Local Data::::"), std::vector<std::string>{"Local Data::::" + kRated});
  EXPECT_EQ(Visits("Menu"), 1);
}

struct HandOverCase {
  const char* name;
  bool online;
  int exchanges;
};

void PrintTo(const HandOverCase& c, std::ostream* os) { *os << c.name; }

// The override is set through a static call and not through the fixture's world, so the destructor
// has to take it back or it could reach tests that run later.
class LaunchScreenHandOver : public GamesServiceTest, public ::testing::WithParamInterface<HandOverCase> {
 public:
  LaunchScreenHandOver() {
    platform::NetworkReachability::Override(platform::NetworkReachability::State::ReachableViaLocalAreaNetwork);
  }
  ~LaunchScreenHandOver() override { platform::NetworkReachability::Override(std::nullopt); }
};

// Unlike OnLaunchScreen, this leaves the screen enabled so that it hands over by itself. With a
// connection that goes through one saved-game exchange, and without one the game starts directly.
// In both cases the record ends up loaded and its file exists.
TEST_P(LaunchScreenHandOver, MergesTheSavedGameOnceWithAConnectionThenStartsTheGame) {
  Settings(R"({"signIn":"accept","latencyMs":40})");
  hub->isInternetAvailable = GetParam().online;
  // Nothing to show: the screen hands over as it starts.
  auto* screen = engine::GameObject::Create("MenuAdHandler")->AddComponent<ads::MenuAdHandler_Quorvex>();
  world.Step();
  // Comes after one step and before Settle, while the exchange still waits on the service's 40 ms
  // delay. A second exchange started here would raise the count below to 2.
  screen->HandOver();  // a second way out while the first is under way
  Settle();
  int exchanges = 0;
  // The comparison adds 1 for each matching line, so the sum is the number of completed sign-ins.
  for (const engine::LogLine& line : world.logs()) exchanges += line.text == "Login Success";
  EXPECT_EQ(exchanges, GetParam().exchanges);
  EXPECT_TRUE(gameData->GameData);
  EXPECT_TRUE(fs::exists(framework::GameConstants_Quorvex::LocalGameDataPath()));
  // At least one visit and not exactly one, because the screen is told to hand over twice here.
  EXPECT_GE(Visits("Menu"), 1);
  // GetService can answer null, which lets the test see that the offline run never brought the
  // service into being. Get returns a reference and could not show this.
  EXPECT_EQ(world.engine().GetService<platform::GamesSandbox>() != nullptr, GetParam().online);
}

INSTANTIATE_TEST_SUITE_P(Connections, LaunchScreenHandOver,
                         ::testing::Values(HandOverCase{"Online", true, 1}, HandOverCase{"Offline", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The operation is a plain function pointer, so the lambdas in the table cannot capture anything
// and receive the hub as their argument.
struct OfflineCase {
  const char* name;
  void (*operation)(framework::PluginManager&);
  std::vector<std::string> toasts;
};

void PrintTo(const OfflineCase& c, std::ostream* os) { *os << c.name; }

class Offline : public GamesServiceTest, public ::testing::WithParamInterface<OfflineCase> {};

// Online() is left out on purpose. The two screens the player asks for answer with a toast, the
// two sign-in calls stay silent, and none of the four creates the service or leaves a pending
// sign-in type behind.
TEST_P(Offline, NothingReachesTheServiceAndOnlyAskedForScreensSaySo) {
  GetParam().operation(*hub);
  world.StepSeconds(1.0);
  EXPECT_EQ(Toasts(), GetParam().toasts);
  EXPECT_EQ(world.engine().GetService<platform::GamesSandbox>(), nullptr);
  EXPECT_FALSE(games->isSignIn);
  EXPECT_EQ(games->signInType, SignInType::NONE);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, Offline,
    ::testing::Values(OfflineCase{"ShowLeaderboard",
                                  [](framework::PluginManager& hub) { hub.ShowLeaderboard(); },
                                  {"Internet Not Available"}},
                      OfflineCase{"ShowAcheivments",
                                  [](framework::PluginManager& hub) { hub.ShowAcheivments(); },
                                  {"Internet Not Available"}},
                      OfflineCase{
                          "GoogleSignInOnStart", [](framework::PluginManager& hub) { hub.GoogleSignInOnStart(); }, {}},
                      OfflineCase{"GoogleSignIn", [](framework::PluginManager& hub) { hub.GoogleSignIn(); }, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The same call signs in when signed out and out when signed in, so its effect depends on isSignIn
// at that moment.
TEST_F(GamesServiceTest, GoogleSignInTogglesAndTheBridgeHearsBothWays) {
  Settings(R"({"signIn":"accept","latencyMs":40})");
  Online();
  hub->GoogleSignIn();
  Settle();
  ASSERT_TRUE(games->isSignIn);
  EXPECT_TRUE(world.HasLog("Authentication::::True", engine::LogLevel::Error));
  EXPECT_TRUE(world.HasLog("Games service sign-in event: signed in"));

  // No Settle follows: signing out has to take effect within the call, unlike signing in, which
  // waits for the service's answer.
  hub->GoogleSignIn();
  EXPECT_FALSE(games->isSignIn);
  EXPECT_FALSE(platform::GamesSandbox::Get().authenticated());
  EXPECT_TRUE(world.HasLog("Games service sign-in event: signed out"));
  EXPECT_TRUE(OnScreen().empty());
}

// The failure message from the settings is appended to the outcome line after "False". The
// leaderboard that prompted the sign-in must not open, and "Menu" is not loaded, since this
// sign-in was not for the saved game.
TEST_F(GamesServiceTest, AFailedSignInShowsNothingAndIsReported) {
  Settings(R"({"signIn":"fail","failureMessage":"Service unavailable","latencyMs":40})");
  Online();
  hub->ShowLeaderboard();
  Settle();
  EXPECT_FALSE(games->isSignIn);
  EXPECT_TRUE(world.HasLog("Authentication::::False Service unavailable", engine::LogLevel::Error));
  EXPECT_TRUE(world.HasLog("Games service sign-in event: signed out"));
  EXPECT_TRUE(OnScreen().empty());
  EXPECT_EQ(Visits("Menu"), 0);
}

TEST_F(GamesServiceTest, ThePromptAsksUntilAcceptedAndAgainAfterSigningOut) {
  // There is no "signIn" entry, so the service asks through its dialog instead of answering by
  // itself.
  Settings(R"({"latencyMs":40,"screenSeconds":30})");
  Online();
  hub->ShowLeaderboard();
  ASSERT_TRUE(world.StepUntil([] { return !OnScreen().empty(); }));
  EXPECT_EQ(OnScreen(), std::vector<std::string>{"Sign in to play games"});
  // The headless viewer accepts; the screen asked for follows.
  ASSERT_TRUE(world.StepUntil([] { return OnScreen() == std::vector<std::string>{"LEADERBOARDS"}; }));
  engine::Overlay::Get().Press(platform::GamesSandbox::Get().screen(), "close");
  world.Step();

  Restart();
  Online();
  hub->ShowAcheivments();
  // Collects each change in the titles on screen, frame by frame. The expected list is nothing and
  // then the achievements, so a prompt that showed for even one frame would add an entry and fail
  // the comparison.
  std::vector<std::vector<std::string>> seen;
  world.StepUntil([&] {
    if (seen.empty() || seen.back() != OnScreen()) seen.push_back(OnScreen());
    return OnScreen() == std::vector<std::string>{"ACHIEVEMENTS"};
  });
  EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{{}, {"ACHIEVEMENTS"}}));

  hub->GoogleSignIn();  // signed in: this signs out
  // Signing out also drops the earlier acceptance, so even the automatic sign-in asks again. The
  // last title is examined because the achievements panel may still be open beneath the dialog.
  hub->GoogleSignInOnStart();
  EXPECT_TRUE(world.StepUntil([] { return !OnScreen().empty() && OnScreen().back() == "Sign in to play games"; }));
}

// A cancel is remembered for the automatic sign-in only. GoogleSignInOnStart then fails as
// cancelled without a dialog, while GoogleSignIn, which stands for the player's own request,
// brings the dialog back.
TEST_F(GamesServiceTest, ACancelledPromptIsNotShownAgainUnlessThePlayerAsks) {
  Settings(R"({"latencyMs":40})");
  Online();
  const auto dialogUp = [] { return OnScreen() == std::vector<std::string>{"Sign in to play games"}; };
  hub->GoogleSignInOnStart();
  ASSERT_TRUE(world.StepUntil(dialogUp));
  // The player answers before the headless viewer would.
  ASSERT_TRUE(engine::Overlay::Get().Press(engine::Overlay::Get().Shown().back().id, "CANCEL"));
  Settle();
  EXPECT_FALSE(games->isSignIn);
  EXPECT_TRUE(world.HasLog("Authentication::::False Sign-in cancelled", engine::LogLevel::Error));

  // The title menu again: no prompt, the sign-in fails as cancelled.
  world.ClearLogs();
  hub->GoogleSignInOnStart();
  bool asked = false;
  // Looks on every frame and keeps any sighting, since a check at the end alone would miss a
  // prompt that had come and gone.
  for (int frame = 0; frame < 90; ++frame) {
    asked = asked || dialogUp();
    world.Step();
  }
  EXPECT_FALSE(asked);
  EXPECT_TRUE(world.HasLog("Authentication::::False Sign-in cancelled", engine::LogLevel::Error));

  // The sign-in button asks.
  hub->GoogleSignIn();
  EXPECT_TRUE(world.StepUntil(dialogUp));
  Settle();
  EXPECT_TRUE(games->isSignIn);
}

struct OutboxCase {
  const char* name;
  const char* settings;
};

void PrintTo(const OutboxCase& c, std::ostream* os) { *os << c.name; }

class OfflineReports : public GamesServiceTest, public ::testing::WithParamInterface<OutboxCase> {};

// Three reports made offline wait in the outbox through two restarts and are delivered at the
// first sign-in. The outbox must then be empty and each report applied once.
TEST_P(OfflineReports, ReachTheServiceOnceAtTheNextSignInAcrossRestarts) {
  Settings(GetParam().settings);
  hub->PushScoreToLeaderboard(games_testing::kDistanceBoard, 4200);
  hub->UnlockAchievment(games_testing::kFirstNearPass);
  games->IncrementAchievement(games_testing::kHundredPasses, 12);
  world.Step();
  const platform::GamesSandbox* service = &platform::GamesSandbox::Get();
  // One score, one unlock and one increment make 3. The leaderboard has no best score yet, so the
  // reports were queued and not applied early.
  EXPECT_EQ(service->cloud().outbox().size(), 3u);
  EXPECT_FALSE(service->cloud().best(games_testing::kDistanceBoard));

  // Still offline in the next run: the reports wait.
  Restart();
  EXPECT_EQ(platform::GamesSandbox::Get().cloud().outbox().size(), 3u);

  Restart();
  Online();
  hub->GoogleSignInOnStart();
  Settle();
  ASSERT_TRUE(games->isSignIn);
  // The service is fetched again because the restart replaced the engine that held the earlier
  // one, and the old pointer must not be used.
  service = &platform::GamesSandbox::Get();
  EXPECT_TRUE(service->cloud().outbox().empty());
  EXPECT_EQ(service->cloud().best(games_testing::kDistanceBoard), 4200);
  ASSERT_NE(service->cloud().achievement(games_testing::kFirstNearPass), nullptr);
  EXPECT_TRUE(service->cloud().achievement(games_testing::kFirstNearPass)->unlocked);
  EXPECT_EQ(service->cloud().achievement(games_testing::kHundredPasses)->steps, 12);
  EXPECT_TRUE(world.HasLog("Games sandbox: 3 waiting reports delivered"));

  // Signed in, a report goes at once; signing in again in a later run delivers nothing twice.
  games->IncrementAchievement(games_testing::kHundredPasses, 3);
  // Cleared so that the delivery line of the earlier sign-in cannot be found by the last check.
  world.ClearLogs();
  Restart();
  Online();
  hub->GoogleSignInOnStart();
  Settle();
  // 12 steps from the outbox and 3 sent directly make 15. Delivering the old report a second time
  // would give 27.
  EXPECT_EQ(platform::GamesSandbox::Get().cloud().achievement(games_testing::kHundredPasses)->steps, 15);
  EXPECT_FALSE(world.HasLog("waiting reports delivered"));
}

// Both rows expect the same results. In the second the service answers from its own thread, which
// is why Settle waits for that worker and then steps the world again, so the dispatcher can pass
// the answers on.
INSTANTIATE_TEST_SUITE_P(Threads, OfflineReports,
                         ::testing::Values(OutboxCase{"AnswersOnTheMainThread",
                                                      R"({"signIn":"accept","latencyMs":40})"},
                                           OutboxCase{"AnswersFromTheServicesThread",
                                                      R"({"signIn":"accept","latencyMs":40,"thread":"worker"})"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
