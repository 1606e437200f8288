// Daily reminders: scheduled through the native bridge when the game goes to the background,
// cancelled when it comes back, with the scheduled ids remembered under "NotificationIds".

#include <gtest/gtest.h>

#include "bridge_fixture.h"
#include "engine/overlay/overlay.h"
#include "engine/store/player_prefs.h"
#include "framework/local_notification_handler_quorvex.h"

namespace bridge_testing {
namespace {

using engine::PlayerPrefs;

// Drives the reminder handler through pause, resume, quitting and loss of the bridge, and checks
// that three records agree: the native calls the companion received, the stored "NotificationIds"
// value and the handler's own notificationString. The fixture supplies three texts, so one pause
// is expected to schedule ids 1001 to 1003. Ids pulls the first argument out of the recorded
// calls, and Stored can tell a missing key from an emptied one by its "<absent>" default. The
// parameterised fixtures below reuse all this to vary the stored value and the way the game is
// left.
class Reminders : public BridgeTest {
 protected:
  Reminders() { reminders->notificationTexts = {"Ride again", "Traffic is light", "New record?"}; }
  void Pause(bool paused) {
    world.engine().NotifyPause(paused);
    world.Step();
  }
  // The ids of the calls to one companion method.
  std::vector<std::int32_t> Ids(const std::string& method) const {
    std::vector<std::int32_t> ids;
    // std::get throws if the first argument was passed as anything but a 32-bit integer, so a
    // changed argument type fails the test instead of being converted.
    for (const NativeArgs& args : companion->CallsTo(method)) ids.push_back(std::get<std::int32_t>(args[0]));
    return ids;
  }
  static std::string Stored() { return PlayerPrefs::GetString("NotificationIds", "<absent>"); }
};

TEST_F(Reminders, PausingSchedulesOnePerDayAndResumingCancelsThem) {
  Pause(true);
  const auto scheduled = companion->CallsTo("SetNotification");
  ASSERT_EQ(scheduled.size(), 3u);
  for (std::int32_t day = 1; day <= 3; ++day) {
    const NativeArgs& args = scheduled[day - 1];
    EXPECT_EQ(std::get<std::int32_t>(args[0]), 1000 + day);
    // The delay is in milliseconds and computed in 64 bits: day 3 gives 259,200,000, and from day
    // 25 on the product would no longer fit 32 bits.
    EXPECT_EQ(std::get<std::int64_t>(args[1]), day * 86'400'000LL);
    EXPECT_EQ(std::get<std::string>(args[2]), "Highway Throttle");
    const std::string& text = std::get<std::string>(args[3]);
    // Which text falls on which day is left open; only membership in the list is checked.
    EXPECT_TRUE(text == "Ride again" || text == "Traffic is light" || text == "New record?") << text;
  }
  EXPECT_EQ(Stored(), "1001#1002#1003#");
  EXPECT_EQ(reminders->notificationString, "1001#1002#1003#");

  Pause(false);
  EXPECT_EQ(Ids("CancelNotification"), (std::vector<std::int32_t>{1001, 1002, 1003}));
  // Resuming empties the value but keeps the key, otherwise "<absent>" would come back here.
  EXPECT_EQ(Stored(), "");
}

// The engine passes one notice per change; a platform may still report a pause twice.
TEST_F(Reminders, TwoPausesInARowListEachIdTwice) {
  // Called on the handler directly to get past the engine's filtering. The second pause appends to
  // the list, so the resume has six ids to cancel, each one twice.
  reminders->OnApplicationPause(true);
  reminders->OnApplicationPause(true);
  EXPECT_EQ(Ids("SetNotification"), (std::vector<std::int32_t>{1001, 1002, 1003, 1001, 1002, 1003}));
  EXPECT_EQ(Stored(), "1001#1002#1003#1001#1002#1003#");
  reminders->OnApplicationPause(false);
  EXPECT_EQ(Ids("CancelNotification"), (std::vector<std::int32_t>{1001, 1002, 1003, 1001, 1002, 1003}));
  EXPECT_EQ(Stored(), "");
}

TEST_F(Reminders, WithoutTextsPausingSchedulesNothing) {
  reminders->notificationTexts.clear();
  Pause(true);
  EXPECT_TRUE(companion->CallsTo("SetNotification").empty());
  EXPECT_EQ(Stored(), "");  // as the bridge's start left it
}

struct StoredCase {
  const char* name;
  std::string stored;
  std::vector<std::int32_t> cancelled;
};

void PrintTo(const StoredCase& c, std::ostream* os) { *os << c.name; }

class StoredIds : public Reminders, public ::testing::WithParamInterface<StoredCase> {};

// The pause is needed so that the resume counts as a change, but it writes its own ids, so the
// value under test is stored again afterwards. The cancelled ids must then come from the store and
// not from what the handler remembers.
TEST_P(StoredIds, OnlyWellFormedIdsAreCancelledAndTheValueIsEmptiedAnyway) {
  PlayerPrefs::SetString("NotificationIds", GetParam().stored);
  Pause(true);
  companion->ClearCalls();
  PlayerPrefs::SetString("NotificationIds", GetParam().stored);
  Pause(false);
  EXPECT_EQ(Ids("CancelNotification"), GetParam().cancelled);
  EXPECT_EQ(Stored(), "");
  EXPECT_EQ(reminders->notificationString, "");
}

// A piece between separators counts only if it is wholly digits and a positive 32-bit number.
// "1001#abc##1002#x1#1003x#" therefore yields 1001 and 1002, while "+7" and " 8", which lenient
// number parsers accept, are skipped, as is 99999999999 for exceeding 2147483647.
INSTANTIATE_TEST_SUITE_P(Values, StoredIds,
                         ::testing::Values(StoredCase{"Empty", "", {}},
                                           StoredCase{"NoTrailingSeparator", "1001#1002", {1001, 1002}},
                                           StoredCase{"GarbageBetween", "1001#abc##1002#x1#1003x#", {1001, 1002}},
                                           StoredCase{"ZeroAndNegative", "0#-5#1001#", {1001}},
                                           StoredCase{"SignsAndBlanks", "+7# 8#9 #", {}},
                                           StoredCase{"TooLargeForAnId", "99999999999#1002#", {1002}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct QuitCase {
  const char* name;
  bool pausedFirst;
  std::vector<std::int32_t> scheduled;  // every SetNotification of the run
};

void PrintTo(const QuitCase& c, std::ostream* os) { *os << c.name; }

class Quitting : public Reminders, public ::testing::WithParamInterface<QuitCase> {};

// Quitting leaves the game for good: the reminders go out once, whether or not a pause came first.
TEST_P(Quitting, SchedulesOneSetOfReminders) {
  // After a pause the three reminders are already out, so the shutdown must add none; the expected
  // list is the same in both cases.
  if (GetParam().pausedFirst) Pause(true);
  world.engine().Shutdown();
  EXPECT_EQ(Ids("SetNotification"), GetParam().scheduled);
  EXPECT_EQ(Stored(), "1001#1002#1003#");
}

INSTANTIATE_TEST_SUITE_P(From, Quitting,
                         ::testing::Values(QuitCase{"TheFront", false, {1001, 1002, 1003}},
                                           QuitCase{"TheBackground", true, {1001, 1002, 1003}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Reminders, TextsGoOutInThePlayersLanguage) {
  reminders->notificationTexts = {"Ride again"};
  engine::Overlay::SetTranslator([](const std::string& text) { return text == "Ride again" ? "Vuelve a correr" : ""; });
  Pause(true);
  // Removed before the ASSERT below, which returns early on failure and would leave the translator
  // installed.
  engine::Overlay::SetTranslator(nullptr);
  const auto scheduled = companion->CallsTo("SetNotification");
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(std::get<std::string>(scheduled[0][3]), "Vuelve a correr");
}

TEST_F(Reminders, WithoutTheBridgeNothingHappensOnPauseChanges) {
  engine::Destroy(bridge);
  world.Step();
  ASSERT_FALSE(framework::QuorvexLibHandler_Quorvex::Instance);
  // Stored only after the bridge is gone, so an unchanged value at the end shows that neither the
  // pause nor the resume touched it.
  PlayerPrefs::SetString("NotificationIds", "1001#");
  Pause(true);
  Pause(false);
  EXPECT_TRUE(companion->calls().empty());
  EXPECT_EQ(Stored(), "1001#");
}

}  // namespace
}  // namespace bridge_testing
