// The analytics files: what a previous run left (nothing, whole lines, a torn last line) is kept
// as it was and new events append after it, each on a line of its own that parses.

#include "platform/analytics_journal.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "platform/analytics_services.h"

namespace {

using nlohmann::json;

// Writes through the journal or a service, then reads the raw bytes back and compares them
// exactly. Every test starts with an empty directory of its own, and a log sink gathers the Error
// lines so that a test can count them as well as check the file.
class AnalyticsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps runs that go on at the same time apart. For a parameterized test the
    // name contains a slash, as in "EarlierTextIsKeptAndNewLinesParse/NoFile", so the path gains a
    // level and create_directories has to make the parent too.
    dir = std::filesystem::temp_directory_path() /
          ("analytics-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    sink = engine::Log::AddSink([this](const engine::LogLine& line) {
      if (line.level == engine::LogLevel::Error) errors.push_back(line.text);
    });
  }
  void TearDown() override {
    // The sink captures this, so it must be removed before the fixture is gone.
    engine::Log::RemoveSink(sink);
    std::filesystem::remove_all(dir);
  }
  std::string Read(const std::filesystem::path& file) const {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path dir;
  int sink = 0;
  std::vector<std::string> errors;
};

struct TailCase {
  const char* name;
  // A missing file and an empty one are separate cases: nullopt creates nothing, "" creates a file
  // of zero bytes.
  std::optional<std::string> before;  // the file as a previous run left it; nullopt: no file
  bool torn;
};

void PrintTo(const TailCase& c, std::ostream* os) { *os << c.name; }

class TailCases : public AnalyticsFile, public ::testing::WithParamInterface<TailCase> {};

TEST_P(TailCases, EarlierTextIsKeptAndNewLinesParse) {
  const TailCase& c = GetParam();
  const std::filesystem::path file = dir / "events.jsonl";
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the journal is made.
  if (c.before) std::ofstream(file, std::ios::binary) << *c.before;

  platform::AnalyticsJournal journal(file);
  journal.Append({{"event", "Menu_Page"}});
  journal.Append({{"event", "Game_Page"}});
  // Two events are fewer than a batch, so they would still be waiting without this.
  journal.Flush();

  const std::string after = Read(file);
  const std::string prior = c.before.value_or("");
  // substr throws when it starts past the end, so this assertion also guards the next one: once it
  // holds, the file is at least as long as the earlier text.
  ASSERT_EQ(after.substr(0, prior.size()), prior);
  std::string appended = after.substr(prior.size());
  // A torn tail is not repaired or cut off. The journal ends it with a newline, so only the old
  // fragment fails to parse, and logs one error about it.
  if (c.torn) {
    ASSERT_FALSE(appended.empty());
    EXPECT_EQ(appended.front(), '\n');
    appended.erase(0, 1);
  }
  EXPECT_EQ(appended, "{\"event\":\"Menu_Page\"}\n{\"event\":\"Game_Page\"}\n");
  EXPECT_EQ(errors.size(), c.torn ? 1u : 0u);
  // Only this run's events count, not lines already in the file.
  EXPECT_EQ(journal.recorded().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(PreviousRun, TailCases,
                         ::testing::Values(TailCase{"NoFile", std::nullopt, false}, TailCase{"EmptyFile", "", false},
                                           TailCase{"WholeLines", "{\"event\":\"Level_Failed\"}\n", false},
                                           TailCase{"TornLastLine", "{\"event\":\"Level_Failed\"}\n{\"event\":\"Lev",
                                                    true},
                                           TailCase{"GarbageWithoutNewline", "\x01\x02not json", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsFile, RecordingModeWritesNoFile) {
  platform::EngineAnalyticsService service(std::nullopt);
  service.CustomEvent("Game_Page", {{"Game_Page", 3}});
  ASSERT_EQ(service.journal().recorded().size(), 1u);
  EXPECT_EQ(service.journal().recorded()[0], (json{{"event", "Game_Page"}, {"parameters", {{"Game_Page", 3}}}}));
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(AnalyticsFile, DesignEventsWaitForTheServiceToStart) {
  platform::GameAnalyticsService service(dir);
  // Before Initialize the event is refused with one error and no file is made. It is not queued
  // either: the final comparison finds only the later event.
  service.AddDesignEvent("Menu_Page", std::nullopt);
  EXPECT_FALSE(std::filesystem::exists(dir / platform::GameAnalyticsService::kFileName));
  EXPECT_EQ(errors.size(), 1u);
  service.Initialize();
  service.AddDesignEvent("Level_Completed", 12.0f);
  // The test holds no journal of this service, so it flushes through the static call.
  platform::AnalyticsJournal::FlushAll();
  EXPECT_EQ(Read(dir / platform::GameAnalyticsService::kFileName),
            "{\"eventId\":\"Level_Completed\",\"value\":12.0}\n");
}

}  // namespace
