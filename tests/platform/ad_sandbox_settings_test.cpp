// The sandbox ad networks' settings file: the packed copy, the data folder's copy over it, one
// line per refused value, and the packed settings whole when the file is damaged.

#include "platform/ad_sandbox_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/application.h"
#include "support/test_world.h"

namespace {

using platform::AdNetwork;
using platform::AdSandboxSettings;

// Each test writes raw text into the data folder's settings file, loads it, and compares the
// result with a second load that is given no data folder and so yields the packed values. Most
// expectations therefore hold whatever numbers the packed file carries. The test world's log is
// the second output: its error lines must number none for a good file and exactly one for a bad
// value or a damaged file. Tests that go through several files clear the log before each write,
// since a line left from the previous file would spoil that count.
class AdSettings : public ::testing::Test {
 protected:
  // Opening the stream truncates the file, so each call replaces the text of the one before. The
  // temporary stream closes at the end of the statement, so the text is on disk before a following
  // Load() reads it.
  void Write(const std::string& text) const {
    std::ofstream(world.dataDir() / AdSandboxSettings::kFileName, std::ios::binary) << text;
  }
  AdSandboxSettings Load() const { return AdSandboxSettings::Load(world.dataDir(), engine::Application::assetsPath()); }
  // Returns copies of the texts, so the result stays usable after a later ClearLogs().
  std::vector<std::string> Errors() const {
    std::vector<std::string> out;
    for (const engine::LogLine& line : world.logs()) {
      if (line.level == engine::LogLevel::Error) out.push_back(line.text);
    }
    return out;
  }
  // The empty path stands for a run without a data folder, so a file the test has already written
  // cannot reach this result.
  static AdSandboxSettings Packed() {
    return AdSandboxSettings::Load(std::filesystem::path(), engine::Application::assetsPath());
  }

  testing_support::TestWorld world;
};

TEST_F(AdSettings, ThePackedFileReadsCleanAndDiffersFromTheBuiltInValues) {
  const AdSandboxSettings packed = Load();
  // The streamed message is evaluated only when the expectation fails, so front() is not called on
  // an empty list.
  EXPECT_TRUE(Errors().empty()) << Errors().front();
  // The packed file is what a run without a file of its own gets, not the built-in values.
  EXPECT_EQ(packed.of(AdNetwork::IronSource).thread, platform::AdThread::Worker);
  EXPECT_DOUBLE_EQ(packed.of(AdNetwork::Facebook).fill, 0.8);
  EXPECT_DOUBLE_EQ(packed.of(AdNetwork::Vungle).latencyMaxMs, 2000.0);
  // Fails if the loader quietly fell back to a default-constructed behaviour instead of reading
  // the packed file.
  EXPECT_NE(packed.of(AdNetwork::Admob).latencyMinMs, platform::AdNetworkBehaviour{}.latencyMinMs);
}

TEST_F(AdSettings, TheDataFolderFileOverridesOnlyWhatItNames) {
  Write(R"({"VUNGLE": {"failure": "error", "error": "Server said no", "latency_ms": [10, 20]},
            "ENGINEADS": {"fill": 0, "rewarded_outcome": "close-early", "viewer": "skip"}})");
  const AdSandboxSettings read = Load();
  const AdSandboxSettings packed = Packed();
  // Checked after both loads, so neither the written file nor the packed one may log an error.
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(read.of(AdNetwork::Vungle).failure, platform::AdFailure::Error);
  EXPECT_EQ(read.of(AdNetwork::Vungle).errorText, "Server said no");
  // One latency_ms pair sets both ends of the range: [10, 20] gives a minimum of 10 and a maximum
  // of 20.
  EXPECT_DOUBLE_EQ(read.of(AdNetwork::Vungle).latencyMinMs, 10.0);
  EXPECT_DOUBLE_EQ(read.of(AdNetwork::Vungle).latencyMaxMs, 20.0);
  // The written VUNGLE object has no fill, so the merge must work setting by setting, not replace
  // a network's whole entry.
  EXPECT_DOUBLE_EQ(read.of(AdNetwork::Vungle).fill, packed.of(AdNetwork::Vungle).fill);
  EXPECT_DOUBLE_EQ(read.of(AdNetwork::EngineAds).fill, 0.0);
  EXPECT_EQ(read.of(AdNetwork::EngineAds).rewardedOutcome, platform::RewardedOutcome::CloseEarly);
  EXPECT_EQ(read.of(AdNetwork::EngineAds).viewer, platform::InterstitialViewer::Skip);
  // ADMOB does not appear in the written file at all, so its entry stays as packed.
  EXPECT_EQ(read.of(AdNetwork::Admob).thread, packed.of(AdNetwork::Admob).thread);
}

TEST_F(AdSettings, EachRefusedValueGetsOneLineAndKeepsThePackedValue) {
  struct Case {
    std::string member;
    std::string named;  // the line names the network and the setting
  };
  // Each row breaks one thing: a number out of range, a wrong type, a reversed, short or negative
  // pair, an unknown word, an empty text. The last three rows hold an unknown setting, an unknown
  // network and a network that is no object.
  const Case cases[] = {
      {R"("ADMOB": {"fill": 1.5})", "ADMOB fill"},
      {R"("ADMOB": {"fill": "half"})", "ADMOB fill"},
      {R"("ADMOB": {"latency_ms": [900, 100]})", "ADMOB latency_ms"},
      {R"("ADMOB": {"latency_ms": [100]})", "ADMOB latency_ms"},
      {R"("ADMOB": {"latency_ms": [-5, 100]})", "ADMOB latency_ms"},
      {R"("ADMOB": {"thread": "gpu"})", "ADMOB thread"},
      {R"("ADMOB": {"failure": "crash"})", "ADMOB failure"},
      {R"("ADMOB": {"error": ""})", "ADMOB error"},
      {R"("ADMOB": {"rewarded_outcome": "maybe"})", "ADMOB rewarded_outcome"},
      {R"("ADMOB": {"viewer": "close"})", "ADMOB viewer"},
      {R"("ADMOB": {"rewarded_seconds": 0})", "ADMOB rewarded_seconds"},
      {R"("ADMOB": {"skip_after_seconds": 500})", "ADMOB skip_after_seconds"},
      {R"("ADMOB": {"speed": 3})", "\"speed\""},
      {R"("ADCOLONY": {"fill": 1})", "\"ADCOLONY\""},
      {R"("ADMOB": 3)", "ADMOB must be an object"},
  };
  const AdSandboxSettings packed = Packed();
  for (const Case& c : cases) {
    world.ClearLogs();
    // The first row becomes {"ADMOB": {"fill": 1.5}, "VUNGLE": {"fill": 0.25}}: one bad value with
    // a good one after it.
    Write("{" + c.member + R"(, "VUNGLE": {"fill": 0.25}})");
    const AdSandboxSettings read = Load();
    const std::vector<std::string> errors = Errors();
    // An assertion that stops the test, because the next line reads errors[0].
    ASSERT_EQ(errors.size(), 1u) << c.member;
    EXPECT_NE(errors[0].find(c.named), std::string::npos) << errors[0];
    const platform::AdNetworkBehaviour& got = read.of(AdNetwork::Admob);
    const platform::AdNetworkBehaviour& want = packed.of(AdNetwork::Admob);
    EXPECT_DOUBLE_EQ(got.fill, want.fill) << c.member;
    EXPECT_DOUBLE_EQ(got.latencyMinMs, want.latencyMinMs) << c.member;
    EXPECT_DOUBLE_EQ(got.latencyMaxMs, want.latencyMaxMs) << c.member;
    EXPECT_EQ(got.thread, want.thread) << c.member;
    EXPECT_EQ(got.failure, want.failure) << c.member;
    EXPECT_EQ(got.rewardedOutcome, want.rewardedOutcome) << c.member;
    EXPECT_DOUBLE_EQ(got.rewardedSeconds, want.rewardedSeconds) << c.member;
    // The good value beside it is taken.
    EXPECT_DOUBLE_EQ(read.of(AdNetwork::Vungle).fill, 0.25) << c.member;
  }
}

TEST_F(AdSettings, ADamagedFileGivesOneLineAndThePackedSettings) {
  // An object cut off midway, an array, an empty file, a bare string and binary bytes. The array
  // and the string are valid JSON but not objects. The last text needs its explicit length, since
  // its leading zero byte would otherwise end it at once.
  const std::string damaged[] = {"{\"ADMOB\": {\"fill\": 0", "[1, 2]", "", "\"text\"", std::string("\x00\xff{", 3)};
  const AdSandboxSettings packed = Packed();
  for (const std::string& text : damaged) {
    world.ClearLogs();
    Write(text);
    const AdSandboxSettings read = Load();
    const std::vector<std::string> errors = Errors();
    ASSERT_EQ(errors.size(), 1u) << "file: " << text;
    EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];
    // The cast relies on the networks being numbered from 0 to kAdNetworkCount - 1.
    for (int n = 0; n < platform::kAdNetworkCount; ++n) {
      const auto network = static_cast<AdNetwork>(n);
      EXPECT_DOUBLE_EQ(read.of(network).fill, packed.of(network).fill) << platform::AdNetworkName(network);
      EXPECT_EQ(read.of(network).thread, packed.of(network).thread) << platform::AdNetworkName(network);
    }
  }
}

}  // namespace
