// The analytics files are written in batches: twenty waiting events, thirty seconds, a pause or
// the quit write them; a kill costs at most the waiting batch and leaves every written line whole.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/analytics_journal.h"
#include "platform/analytics_services.h"
#include "support/test_world.h"

namespace {

using nlohmann::json;
using platform::EngineAnalyticsService;

// The file's lines; a line that does not parse fails the test.
std::vector<json> Lines(const std::filesystem::path& file) {
  std::vector<json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    EXPECT_TRUE(json::accept(line)) << line;
    if (json::accept(line)) lines.push_back(json::parse(line));
  }
  return lines;
}

void Raise(EngineAnalyticsService& service, int from, int count) {
  for (int i = from; i < from + count; ++i) service.CustomEvent("Level_Completed", {{"Level_Completed", i}});
}

struct BatchCase {
  const char* name;
  int events;
  std::function<void(testing_support::TestWorld&)> then;
  size_t onFile;
};

void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }

class Batches : public ::testing::TestWithParam<BatchCase> {};

TEST_P(Batches, WaitingEventsReachTheFileAtTheirMoment) {
  const BatchCase& c = GetParam();
  testing_support::TestWorld world;
  EngineAnalyticsService service(world.dataDir());
  Raise(service, 1, c.events);
  world.Step();
  c.then(world);
  const std::vector<json> lines = Lines(world.dataDir() / EngineAnalyticsService::kFileName);
  ASSERT_EQ(lines.size(), c.onFile);
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i]["parameters"]["Level_Completed"], i + 1);
  EXPECT_EQ(service.journal().recorded().size(), static_cast<size_t>(c.events));
}

INSTANTIATE_TEST_SUITE_P(
    Moments, Batches,
    ::testing::Values(BatchCase{"NineteenWait", 19, [](auto& w) { w.Step(5); }, 0},
                      BatchCase{"TwentyAreABatch", 20, [](auto&) {}, 20},
                      BatchCase{"TheTwentyFirstWaits", 21, [](auto& w) { w.Step(5); }, 20},
                      BatchCase{"FewWaitUnderThirtySeconds", 4, [](auto& w) { w.StepSeconds(29.0); }, 0},
                      BatchCase{"FewAreWrittenAfterThirtySeconds", 4, [](auto& w) { w.StepSeconds(30.5); }, 4},
                      BatchCase{"PauseWritesTheWaiting", 23, [](auto& w) { w.engine().NotifyPause(true); }, 23},
                      BatchCase{"ResumeWritesNothing", 3,
                                [](auto& w) {
                                  w.engine().NotifyPause(true);
                                  w.engine().NotifyPause(false);
                                },
                                3},
                      BatchCase{"QuitWritesTheWaiting", 7, [](auto& w) { w.engine().Shutdown(); }, 7}),
    [](const auto& info) { return std::string(info.param.name); });

// A killed run: the child raises 25 events and is killed with five of them waiting. The file keeps
// the first batch whole, and the next run's events follow on lines of their own.
TEST(KilledRun, LosesOnlyTheWaitingBatch) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("analytics-killed-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::filesystem::path file = dir / EngineAnalyticsService::kFileName;

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    EngineAnalyticsService service(dir);
    Raise(service, 1, 25);
    ::kill(::getpid(), SIGKILL);
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  ASSERT_EQ(Lines(file).size(), 20u);

  {
    EngineAnalyticsService next(dir);
    Raise(next, 21, 1);
  }
  const std::vector<json> lines = Lines(file);
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines.back()["parameters"]["Level_Completed"], 21);
  std::filesystem::remove_all(dir);
}

}  // namespace
