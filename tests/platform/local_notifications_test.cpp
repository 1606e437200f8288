// Local notifications on the desktop: kept in the data folder across runs, shown as a notice when
// due while the game runs, and a damaged schedule file costs no notification that can still be read.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "companion_fixture.h"

namespace companion_testing {
namespace {

using engine::LogLevel;
using platform::LocalNotice;
using namespace std::chrono_literals;

// One day in milliseconds, 24 * 60 * 60 * 1000, the unit of both the delays and dueMs.
constexpr std::int64_t kDay = 86'400'000;

// Drives the sandbox by its native method names and checks the result in two places: the list in
// memory and the JSON file on disk. Time is the fixture's `now`, which the tests move by hand; a
// notice that has become due is delivered on the next world.Step().
class LocalNotifications : public CompanionTest {
 protected:
  // Only the id, the delay and the message vary. The title is fixed, which is why the expected
  // toasts all begin with "Highway Throttle: ".
  void Schedule(std::int32_t id, std::int64_t delayMs, const std::string& message) {
    sandbox->Call("SetNotification", {id, delayMs, "Highway Throttle"s, message, "ic_notice_large"s, "ic_notice_small"s,
                                      "com.quorvex.highwaythrottle"s, "channel_id"s});
  }
  // Due times are compared with this for exact equality, which works because stepping the world
  // does not move `now`.
  std::int64_t NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  }
  std::vector<std::int32_t> ScheduledIds() const {
    std::vector<std::int32_t> ids;
    for (const LocalNotice& n : sandbox->scheduledNotices()) ids.push_back(n.id);
    return ids;
  }
  // The ids as the file on disk has them.
  std::vector<std::int32_t> IdsInFile() const {
    // Parses the file independently of the sandbox, so a wrong write cannot hide behind a correct
    // list in memory. Text that is not JSON, or an id that is not a number, throws and fails the
    // test.
    std::vector<std::int32_t> ids;
    const nlohmann::json document = nlohmann::json::parse(ReadDataFile("local_notifications.json"));
    for (const auto& entry : document["notifications"]) ids.push_back(entry["id"].get<std::int32_t>());
    return ids;
  }
};

TEST_F(LocalNotifications, AreKeptInTheDataFolderForTheNextRun) {
  Schedule(1001, kDay, "Your bike misses you");
  Schedule(1002, 2 * kDay, "Traffic is waiting");
  EXPECT_EQ(IdsInFile(), (std::vector<std::int32_t>{1001, 1002}));
  // A finished save must not leave its temporary file behind.
  EXPECT_FALSE(std::filesystem::exists(world.dataDir() / "local_notifications.json.tmp"));

  world.RestartEngine();
  MakeSandbox();
  // This is the first call on the new sandbox. It must have read the saved file before it cancels
  // and saves again, or notice 1002 would be lost.
  sandbox->Call("CancelNotification", {1001});
  ASSERT_EQ(sandbox->scheduledNotices().size(), 1u);
  const LocalNotice kept = sandbox->scheduledNotices()[0];
  EXPECT_EQ(kept.id, 1002);
  // The clock stood still across the restart, so the saved due time is still exactly two days
  // ahead.
  EXPECT_EQ(kept.dueMs, NowMs() + 2 * kDay);
  EXPECT_EQ(kept.message, "Traffic is waiting");
  EXPECT_EQ(kept.title, "Highway Throttle");
  EXPECT_EQ(kept.smallIcon, "ic_notice_small");
  EXPECT_EQ(kept.channelId, "channel_id");
  EXPECT_EQ(IdsInFile(), (std::vector<std::int32_t>{1002}));
  EXPECT_EQ(ErrorCount(), 0u);
}

TEST_F(LocalNotifications, AnIdScheduledAgainReplacesItsNoticeAndCancelsAreExact) {
  Schedule(1001, kDay, "First");
  Schedule(1001, 3 * kDay, "Second");
  Schedule(1003, kDay, "Other");
  sandbox->Call("CancelNotification", {1002});  // never scheduled
  // Scheduling 1001 twice leaves one entry, with the second message and due time, and cancelling
  // the unknown 1002 removes nothing.
  EXPECT_EQ(ScheduledIds(), (std::vector<std::int32_t>{1001, 1003}));
  EXPECT_EQ(sandbox->scheduledNotices()[0].message, "Second");
  EXPECT_EQ(sandbox->scheduledNotices()[0].dueMs, NowMs() + 3 * kDay);
  EXPECT_EQ(IdsInFile(), (std::vector<std::int32_t>{1001, 1003}));
}

TEST_F(LocalNotifications, ADueNoticeShowsOnceWhileTheGameRuns) {
  // The later notice is scheduled first, so the toasts below prove that notices appear by due time
  // and not in call order.
  Schedule(1002, 2000, "Later");
  Schedule(1001, 1000, "Come back and ride");
  world.Step();
  EXPECT_EQ(overlay().currentToast(), "");
  // One millisecond short of the 1000 ms delay nothing may show. The next millisecond makes the
  // due time equal to the clock, and that already counts as due.
  now += 999ms;
  world.Step();
  EXPECT_EQ(overlay().currentToast(), "");
  now += 1ms;
  world.Step();
  EXPECT_EQ(overlay().currentToast(), "Highway Throttle: Come back and ride");
  // A delivered notice leaves the file as well as the list, so a restart would not show it again.
  EXPECT_EQ(IdsInFile(), (std::vector<std::int32_t>{1002}));

  now += 10s;
  world.Step();
  // The earlier notice still has its few seconds on screen; the later one queues behind it.
  EXPECT_EQ(overlay().currentToast(), "Highway Throttle: Come back and ride");
  // Toasts run on engine time, not on `now`, so the world has to be stepped for one to expire and
  // the next to take its place.
  world.StepSeconds(4.1);
  EXPECT_EQ(overlay().currentToast(), "Highway Throttle: Later");
  world.StepSeconds(4.1);
  EXPECT_EQ(overlay().currentToast(), "");
  EXPECT_TRUE(sandbox->scheduledNotices().empty());
}

TEST_F(LocalNotifications, ADelayInThePastIsDueAtOnceAndAHugeOneNeverOverflows) {
  Schedule(1001, -5000, "Now");
  // Adding the current time to this delay would overflow a signed 64-bit integer. The due time
  // must stop at the maximum instead; a sum wrapped to a negative value would be due at once.
  Schedule(1002, std::numeric_limits<std::int64_t>::max(), "Never");
  world.Step();
  EXPECT_EQ(overlay().currentToast(), "Highway Throttle: Now");
  EXPECT_EQ(ScheduledIds(), (std::vector<std::int32_t>{1002}));
  EXPECT_EQ(sandbox->scheduledNotices()[0].dueMs, std::numeric_limits<std::int64_t>::max());
}

// A due reminder goes to the desktop when it takes notifications and is recorded either way.
TEST_F(LocalNotifications, ADueNoticeGoesToTheDesktopWhenItTakesThem) {
  // Both passes reuse id 1001, which works because delivery takes the notice off the schedule.
  for (const bool desktop : {true, false}) {
    SCOPED_TRACE(desktop);
    desktopNotifications = desktop;
    notified.clear();
    Schedule(1001, 1000, "Come back and ride");
    now += 1s;
    world.Step();
    EXPECT_EQ(notified, desktop ? std::vector<std::string>{"Highway Throttle: Come back and ride"}
                                : std::vector<std::string>{});
    ASSERT_FALSE(sandbox->deliveredNotices().empty());
    // Delivery records pile up over the two passes, so the newest one is at the back.
    EXPECT_EQ(sandbox->deliveredNotices().back(),
              (platform::DeliveredNotice{1001, NowMs(), "Come back and ride", desktop ? "desktop" : "recorded"}));
    EXPECT_TRUE(world.HasLog(desktop ? "reminder 1001 is due; shown as a desktop notification"
                                     : "reminder 1001 is due; recorded as delivered"));
  }
}

TEST_F(LocalNotifications, TheNextStartListsOnceWhatWasDeliveredWhileAway) {
  desktopNotifications = true;
  Schedule(1001, 1000, "Shown in the background");
  Schedule(1002, kDay, "Due while closed");
  Schedule(1003, 3 * kDay, "Still ahead");
  // Makes 1001 due while the game still runs, so it is delivered to the desktop before the
  // restart.
  now += 1s;
  world.Step();

  // The game closes; a day and a half later it starts again.
  now += 36h;
  // The clock is now 36 hours and one second past the scheduling. 1002, due after 24 hours, came
  // due with no game running and so counts as recorded, not desktop; 1003, due after 72 hours,
  // stays scheduled.
  world.RestartEngine();
  MakeSandbox();
  Initilize();
  const std::string line = "Reminders delivered while the game was away: 1001 \"Shown in the background\" (desktop); "
                           "1002 \"Due while closed\" (recorded)";
  EXPECT_TRUE(world.HasLog(line));
  EXPECT_EQ(ScheduledIds(), (std::vector<std::int32_t>{1003}));
  EXPECT_TRUE(sandbox->deliveredNotices().empty());

  // Without this the line logged by the previous start would still be found, and the check below
  // would fail.
  world.ClearLogs();
  world.RestartEngine();
  MakeSandbox();
  Initilize();
  EXPECT_FALSE(world.HasLog("Reminders delivered while the game was away"));
  EXPECT_EQ(ErrorCount(), 0u);
}

// The text is a std::string because the Binary case contains zero bytes, which would end a C
// string early. `kept` lists the ids that must survive, in file order.
struct DamagedCase {
  const char* name;
  std::string text;
  std::vector<std::int32_t> kept;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

// LocalNotifications already brings in the GoogleTest base class, so only the parameter interface
// is added; TestWithParam would bring in a second one.
class DamagedSchedule : public LocalNotifications, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedSchedule, IsSetAsideKeepingWhatCanBeRead) {
  const DamagedCase& c = GetParam();
  WriteDataFile("local_notifications.json", c.text);
  // The sandbox exists before the damaged file is written, so the schedule has to be read on a
  // later call. This call schedules nothing itself, so whatever is listed afterwards came from the
  // file.
  sandbox->Call("createNotificationChannel", {"channel name"s, "channel_description"s, "channel_id"s});
  EXPECT_EQ(ScheduledIds(), c.kept);
  EXPECT_EQ(ErrorCount(), 1u);
  EXPECT_TRUE(world.HasLog("local_notifications.json is damaged", LogLevel::Error));
  // Nothing is lost: the damaged bytes are still there to look at.
  EXPECT_EQ(ReadDataFile("local_notifications.json.damaged"), c.text);

  // The next save must write a readable file again, with the surviving notices first and the new
  // one after them.
  Schedule(1005, kDay, "After the damage");
  std::vector<std::int32_t> expected = c.kept;
  expected.push_back(1005);
  EXPECT_EQ(IdsInFile(), expected);
}

// Due long after the test, so the start does not count them as delivered while away.
const std::string kGood = R"({"id": 1001, "dueMs": 4102444800000, "title": "T", "message": "M"})";

// In the mixed case 1001 and 1004 survive, the latter without a title or message. The others are
// dropped: "1002" is a string, 1003 has a number as its title, and 99999999999 does not fit a
// 32-bit id, whose maximum is 2147483647. However many entries are bad, one error is logged. The
// Binary text gives its length, 6, so that its two zero bytes are kept.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSchedule,
    ::testing::Values(DamagedCase{"Truncated", R"({"notifications": [{"id": 1001, "du)", {}},
                      DamagedCase{"NotAList", R"({"notifications": {"id": 1001}})", {}},
                      DamagedCase{"Binary", std::string("\x89PNG\0\0", 6), {}},
                      DamagedCase{"OneBadEntryAmongGoodOnes",
                                  R"({"notifications": [)" + kGood +
                                      R"(, {"id": "1002", "dueMs": 5}, {"id": 1003, "dueMs": 7, "title": 4},
                                      {"id": 99999999999, "dueMs": 1}, {"id": 1004, "dueMs": 4102444800000}]})",
                                  {1001, 1004}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace companion_testing
