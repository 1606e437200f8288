// The sandbox social networks: their settings file over the packed one, a damaged sessions file,
// and answers that come from the network's own thread.

#include "platform/social_sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/facebook_sdk.h"
#include "platform/social_sandbox_settings.h"
#include "platform/twitter_sdk.h"
#include "support/test_world.h"

namespace {

namespace fs = std::filesystem;
using platform::SocialSandboxSettings;
using testing_support::TestWorld;

// Each case gives the text of the packed file and of the data folder's file, where nullopt means
// the file is not written at all, followed by the values expected after both are applied over the
// defaults. The test writes the files, loads them and checks two Facebook fields, one Twitter
// field and the log.
struct SettingsCase {
  const char* name;
  std::optional<std::string> packed;
  std::optional<std::string> data;
  std::string facebookLogin;
  std::string twitterName;
  double facebookLatency;
  std::string errorLine;  // "" when none is expected
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class SettingsLayers : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsLayers, TheDataFoldersFileGoesOverThePackedOne) {
  const SettingsCase& c = GetParam();
  // Created before Load runs, because it supplies the data folder and its log is searched for the
  // error line afterwards.
  TestWorld world;
  const fs::path assets = testing_support::MakeTempDir("ht-social-assets");
  if (c.packed) std::ofstream(assets / SocialSandboxSettings::kFileName) << *c.packed;
  if (c.data) std::ofstream(world.dataDir() / SocialSandboxSettings::kFileName) << *c.data;

  const SocialSandboxSettings settings = SocialSandboxSettings::Load(world.dataDir(), assets);
  fs::remove_all(assets);

  EXPECT_EQ(settings.facebook.login, c.facebookLogin);
  EXPECT_EQ(settings.twitter.userName, c.twitterName);
  EXPECT_DOUBLE_EQ(settings.facebook.latencySeconds, c.facebookLatency);
  if (c.errorLine.empty()) {
    // With no error line expected, no error that mentions the social sandbox may be logged at all.
    EXPECT_FALSE(world.HasLog("Social sandbox", engine::LogLevel::Error));
  } else {
    EXPECT_TRUE(world.HasLog(c.errorLine, engine::LogLevel::Error));
  }
}

// The files are merged field by field. In DataOverPacked the data file sets only facebook.login,
// so the login becomes "refuse" while the packed latency of 1.5 in the same object survives. A
// damaged data file leaves the packed "cancel" in force, and a single bad value such as a latency
// of -3 falls back to 0.4 alone.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsLayers,
    ::testing::Values(SettingsCase{"Neither", std::nullopt, std::nullopt, "ask", "sam_rides", 0.4, ""},
                      SettingsCase{"PackedOnly",
                                   R"({"twitter":{"userName":"packed"},"facebook":{"latencySeconds":1.5}})",
                                   std::nullopt, "ask", "packed", 1.5, ""},
                      SettingsCase{"DataOverPacked",
                                   R"({"twitter":{"userName":"packed"},"facebook":{"latencySeconds":1.5}})",
                                   R"({"facebook":{"login":"refuse"}})", "refuse", "packed", 1.5, ""},
                      SettingsCase{"DamagedDataFile", R"({"facebook":{"login":"cancel"}})", "{\"facebook\": [",
                                   "cancel", "sam_rides", 0.4, "is damaged"},
                      SettingsCase{"NotAnObject", std::nullopt, "[1, 2]", "ask", "sam_rides", 0.4, "is damaged"},
                      SettingsCase{"UnknownWord", std::nullopt, R"({"facebook":{"login":"maybe"}})", "ask", "sam_rides",
                                   0.4, "facebook.login 'maybe'"},
                      SettingsCase{"LatencyOutOfRange", std::nullopt, R"({"facebook":{"latencySeconds":-3}})", "ask",
                                   "sam_rides", 0.4, "facebook.latencySeconds"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SocialSandbox, ADamagedSessionsFileOnlyCostsTheSessions) {
  TestWorld world;
  // The cut-off file has to be in place before Install, which reads the saved sessions and logs
  // the damage.
  std::ofstream(world.dataDir() / platform::SocialSandbox::kSessionsFile) << "{\"twitter\": {\"token\":";
  SocialSandboxSettings settings;
  // With no latency, answers on the main thread and an accepted login, the test needs neither a
  // player nor a worker thread.
  settings.twitter.latencySeconds = 0.0;
  settings.twitter.thread = "main";
  settings.twitter.login = "accept";
  platform::SocialSandbox& sandbox = platform::SocialSandbox::Install(settings);
  EXPECT_TRUE(world.HasLog("social_sessions.json is damaged", engine::LogLevel::Error));
  EXPECT_FALSE(sandbox.session(platform::SocialNetwork::Twitter).has_value());

  // A login writes a good file again, which the next run reads.
  platform::TwitterSdk& twitter = sandbox.twitter();
  twitter.Init();
  std::string name;
  twitter.LogIn([&](const platform::SocialSession& session) { name = session.userName; }, [](const std::string&) {});
  // The login is answered while the world steps, so the test steps until the callback has stored a
  // name, up to a limit.
  ASSERT_TRUE(world.StepUntil([&] { return !name.empty(); }, 30));
  world.RestartEngine();
  // The name can only come from the file the login saved, since nobody logs in after the restart.
  EXPECT_EQ(platform::SocialSandbox::Get().session(platform::SocialNetwork::Twitter)->userName, "sam_rides");
}

TEST(SocialSandbox, AnswersComeFromTheNetworksThreadAfterTheStateIsSettled) {
  TestWorld world;
  SocialSandboxSettings settings;
  // The first 0.2 s of stepping falls short of this latency; the next 0.1 s brings the total to
  // 0.3 s and passes it.
  settings.facebook.latencySeconds = 0.25;
  platform::SocialSandbox& sandbox = platform::SocialSandbox::Install(settings);
  platform::FacebookSdk& sdk = sandbox.facebook();
  // A default-constructed id stands for no thread, so it doubles as the sign that no answer has
  // come yet.
  std::thread::id answeredOn;
  bool readyWhenAnswered = false;
  sdk.Init([&] {
    answeredOn = std::this_thread::get_id();
    // Read inside the callback, because a check made later could not tell whether the SDK was
    // ready before it answered.
    readyWhenAnswered = sdk.IsInitialized();
  });
  world.StepSeconds(0.2);
  // The callback writes these locals from another thread, so the workers must be finished before
  // the test reads them.
  sandbox.WaitForWorkers();
  EXPECT_EQ(answeredOn, std::thread::id());
  world.StepSeconds(0.1);
  sandbox.WaitForWorkers();
  EXPECT_NE(answeredOn, std::thread::id());
  EXPECT_NE(answeredOn, std::this_thread::get_id());
  // The answer must come from Facebook's own worker, not merely from some thread other than the
  // test's.
  EXPECT_EQ(answeredOn, sandbox.workerOf(platform::SocialNetwork::Facebook));
  EXPECT_TRUE(readyWhenAnswered);
}

}  // namespace
