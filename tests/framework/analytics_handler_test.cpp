// Page events as they land in the four analytics files: each sink with its own value types, the
// social network only once it is initialised, and nothing at all for Page::None.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "accounts/facebook_handler_quorvex.h"
#include "engine/core/game_object.h"
#include "framework/analytics_handler_quorvex.h"
#include "framework/crash_report_handler_quorvex.h"
#include "framework/engine_analytics_handler_quorvex.h"
#include "framework/game_events_handler_quorvex.h"
#include "framework/main_thread.h"
#include "platform/analytics_services.h"
#include "platform/social_sandbox.h"
#include "support/test_world.h"

namespace {

using framework::AnalyticsHandler_Quorvex;
using Page = AnalyticsHandler_Quorvex::Page;
using nlohmann::json;
using testing_support::TestWorld;

// Puts the analytics hub and its four sinks on one object in a fresh world, so that a single
// SetReachedPage call can reach all of them. Tests raise events on the hub and then read the
// sinks' files back from the world's data directory.
class AnalyticsFanOut : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* hub = engine::GameObject::Create("PluginManager");
    analytics = hub->AddComponent<AnalyticsHandler_Quorvex>();
    hub->AddComponent<framework::CrashReportHandler_Quorvex>();
    social = hub->AddComponent<accounts::FacebookHandler_Quorvex>();
    hub->AddComponent<framework::EngineAnalyticsHandler_Quorvex>();
    hub->AddComponent<framework::GameEventsHandler_Quorvex>();
    // The social SDK reports its start through the dispatcher.
    hub->AddComponent<framework::MainThread>();
    // Lets the new components start before a test raises its first event.
    world.Step();
  }

  // As once the social SDK has finished starting; it answers from its own thread.
  void SocialReady() {
    social->Initialize();
    // Each round waits for the SDK's threads and then steps the world, so that the dispatcher can
    // run what they handed over. The cap of 600 frames makes a start that never finishes fail the
    // test and not hang it.
    for (int frame = 0; frame < 600 && !social->isInitialized; ++frame) {
      platform::SocialSandbox::Get().WaitForWorkers();
      world.Step();
    }
    ASSERT_TRUE(social->isInitialized);
  }

  // The events of one sink's file, oldest first, once the waiting batch is written; empty when it
  // was never written.
  std::vector<json> Lines(const char* fileName) const {
    // Events wait in a batch before they are written, so reading without this flush could miss the
    // latest ones.
    platform::AnalyticsJournal::FlushAll();
    std::vector<json> lines;
    std::ifstream in(world.dataDir() / fileName);
    // Each line is one JSON value, and parse throws on a broken one. A file that does not exist
    // simply fails to open, which gives the empty result.
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
  }

  // Built before SetUp runs, which creates its objects in it. The pointers below refer to
  // components living in this world and do not own them.
  TestWorld world;
  AnalyticsHandler_Quorvex* analytics = nullptr;
  accounts::FacebookHandler_Quorvex* social = nullptr;
};

// One call on the hub and the line that each sink must write for it. Only the social line is
// optional, as that is the only sink whose readiness the cases vary.
struct FanOutCase {
  // Also becomes the suffix of the test's name, where GoogleTest accepts only letters, digits and
  // underscores.
  const char* name;
  // A function and not a page with a number, so that the cases can use the different forms of
  // SetReachedPage: a page with a level, a page alone, and a free string.
  std::function<void(AnalyticsHandler_Quorvex&)> raise;
  bool socialReady;
  json crash;                  // the crash-report line
  std::optional<json> social;  // the social network's line, if one is sent
  json engineAnalytics;        // the engine analytics' line
  json gameEvents;             // the game-analytics line
};

// GoogleTest finds this by argument lookup and prints the case's name in its messages in place of
// the raw bytes of the struct.
void PrintTo(const FanOutCase& c, std::ostream* os) { *os << c.name; }

class FanOutCases : public AnalyticsFanOut, public ::testing::WithParamInterface<FanOutCase> {};

// Whole files are compared, so a missing, doubled or extra line fails as well as a wrong one. JSON
// equality treats 12 and 12.0 as the same number, so the exact number type is left to
// TwelveIsTextIntIntAndFloatOnDisk.
TEST_P(FanOutCases, EachServiceGetsTheEventInItsOwnTypes) {
  const FanOutCase& c = GetParam();
  if (c.socialReady) SocialReady();
  c.raise(*analytics);

  EXPECT_EQ(Lines(platform::CrashReportService::kFileName), std::vector<json>{c.crash});
  // Without an expected line the file must yield no events at all.
  EXPECT_EQ(Lines(platform::SocialAppEventsService::kFileName),
            c.social ? std::vector<json>{*c.social} : std::vector<json>{});
  EXPECT_EQ(Lines(platform::EngineAnalyticsService::kFileName), std::vector<json>{c.engineAnalytics});
  EXPECT_EQ(Lines(platform::GameAnalyticsService::kFileName), std::vector<json>{c.gameEvents});
}

// A page reached without a level still writes its "parameters" key, with an empty object as the
// value.
const json kNoParameters = json::object();

// With level 12 the crash report gets the text "12", the social network and the engine analytics
// get the number under the event's name, and the game analytics get it as "value". Without a level
// the crash report carries "reached" as both key and value, and the game analytics line has no
// "value" key.
INSTANTIATE_TEST_SUITE_P(
    Events, FanOutCases,
    ::testing::Values(
        FanOutCase{"LevelCompletedWithTwelve",
                   [](AnalyticsHandler_Quorvex& a) { a.SetReachedPage(Page::Level_Completed, 12); }, true,
                   json{{"event", "Level_Completed"}, {"attributes", {{"Level_Completed", "12"}}}},
                   json{{"event", "Level_Completed"}, {"valueToSum", 1.0}, {"parameters", {{"Level_Completed", 12}}}},
                   json{{"event", "Level_Completed"}, {"parameters", {{"Level_Completed", 12}}}},
                   json{{"eventId", "Level_Completed"}, {"value", 12.0}}},
        FanOutCase{"MenuPageWithoutLevel", [](AnalyticsHandler_Quorvex& a) { a.SetReachedPage(Page::Menu_Page); }, true,
                   json{{"event", "Menu_Page"}, {"attributes", {{"reached", "reached"}}}},
                   json{{"event", "Menu_Page"}, {"valueToSum", 1.0}, {"parameters", kNoParameters}},
                   json{{"event", "Menu_Page"}, {"parameters", kNoParameters}}, json{{"eventId", "Menu_Page"}}},
        FanOutCase{"FreeStringWithLevel", [](AnalyticsHandler_Quorvex& a) { a.SetReachedPage("Star_Rating", 4); }, true,
                   json{{"event", "Star_Rating"}, {"attributes", {{"Star_Rating", "4"}}}},
                   json{{"event", "Star_Rating"}, {"valueToSum", 1.0}, {"parameters", {{"Star_Rating", 4}}}},
                   json{{"event", "Star_Rating"}, {"parameters", {{"Star_Rating", 4}}}},
                   json{{"eventId", "Star_Rating"}, {"value", 4.0}}},
        FanOutCase{"BeforeTheSocialNetworkIsReady",
                   [](AnalyticsHandler_Quorvex& a) { a.SetReachedPage(Page::Level_Failed, 3); }, false,
                   json{{"event", "Level_Failed"}, {"attributes", {{"Level_Failed", "3"}}}}, std::nullopt,
                   json{{"event", "Level_Failed"}, {"parameters", {{"Level_Failed", 3}}}},
                   json{{"eventId", "Level_Failed"}, {"value", 3.0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Looks at the written text itself, since a parsed comparison would not tell 12 from 12.0.
TEST_F(AnalyticsFanOut, TwelveIsTextIntIntAndFloatOnDisk) {
  SocialReady();
  analytics->SetReachedPage(Page::Level_Completed, 12);
  platform::AnalyticsJournal::FlushAll();
  // Returns the first line of a file unparsed, which is enough as only one event was raised.
  auto raw = [&](const char* fileName) {
    std::ifstream in(world.dataDir() / fileName);
    std::string line;
    std::getline(in, line);
    return line;
  };
  EXPECT_NE(raw(platform::CrashReportService::kFileName).find(R"("Level_Completed":"12")"), std::string::npos);
  // The closing brace straight after the 12 rules out a fraction such as 12.0, and the missing
  // quotes rule out text.
  EXPECT_NE(raw(platform::SocialAppEventsService::kFileName).find(R"("Level_Completed":12})"), std::string::npos);
  EXPECT_NE(raw(platform::EngineAnalyticsService::kFileName).find(R"("Level_Completed":12})"), std::string::npos);
  EXPECT_NE(raw(platform::GameAnalyticsService::kFileName).find(R"("value":12.0)"), std::string::npos);
}

TEST_F(AnalyticsFanOut, NoneIsNeverSentButLaterEventsAppend) {
  SocialReady();
  analytics->SetReachedPage(Page::None);
  // Giving a level along with None must not turn it into an event.
  analytics->SetReachedPage(Page::None, 5);
  for (const char* file : {platform::CrashReportService::kFileName, platform::SocialAppEventsService::kFileName,
                           platform::EngineAnalyticsService::kFileName, platform::GameAnalyticsService::kFileName}) {
    EXPECT_TRUE(Lines(file).empty()) << file;
  }
  analytics->SetReachedPage(Page::Game_Page);
  analytics->SetReachedPage(Page::Revive_Success, 2);
  // The order matters here: the second event must follow the first in the file and not replace it.
  const std::vector<json> events = Lines(platform::EngineAnalyticsService::kFileName);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["event"], "Game_Page");
  EXPECT_EQ(events[1]["event"], "Revive_Success");
}

TEST_F(AnalyticsFanOut, AnAbsentSinkIsSkipped) {
  SocialReady();
  // Removes one sink while the others stay; the step lets the removal take effect before the event
  // is raised.
  engine::Destroy(framework::GameEventsHandler_Quorvex::Instance.get());
  world.Step();
  analytics->SetReachedPage(Page::Pause_To_Home);
  EXPECT_TRUE(Lines(platform::GameAnalyticsService::kFileName).empty());
  // The sinks that remain must each still write their one line, so a missing one may not stop the
  // fan-out.
  EXPECT_EQ(Lines(platform::CrashReportService::kFileName).size(), 1u);
  EXPECT_EQ(Lines(platform::SocialAppEventsService::kFileName).size(), 1u);
}

}  // namespace
