// The desktop sandbox of the native companion: what the player sees for each method, and the
// answers that come back to the callback object as messages.

#include <gtest/gtest.h>

#include "companion_fixture.h"
#include "engine/core/application.h"
#include "engine/input/input.h"

namespace companion_testing {
namespace {

using engine::Input;
using engine::KeyCode;
using engine::LogLevel;
using engine::OverlayKind;
using platform::NativeArgs;

// Calls the sandbox by method name with typed arguments and checks what follows in the overlay, in
// the sandbox's own records, in the world's log and in the answers sent back. Answers need two
// things: Initilize must have named the callback object, and a frame must pass after the action,
// because they are posted. Tests that expect an answer, or want to prove there is none, therefore
// call Initilize first and look through AnswersAfterAFrame. The dialog raised here is the one the
// dialog tests share.
void ShowDialog(platform::NativeCompanion& companion, bool cancelable = false) {
  companion.Call("showAlertDialog", {"Highway Throttle"s, "Do you want to exit?"s, "Yes"s, "No"s, cancelable});
}

struct DialogCase {
  const char* name;
  // The label of the button to press; answer is the value that the callback object then receives.
  const char* press;
  const char* answer;
};

void PrintTo(const DialogCase& c, std::ostream* os) { *os << c.name; }

class DialogAnswers : public CompanionTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogAnswers, ReachTheCallbackObjectAsAMessageOnTheNextFrame) {
  Initilize();
  ShowDialog(*sandbox);
  // A copy, so its id is still at hand for the press whatever the overlay does with the item.
  const engine::OverlayItem dialog = Top();
  ASSERT_EQ(dialog.kind, OverlayKind::Dialog);
  EXPECT_EQ(dialog.title, "Highway Throttle");
  EXPECT_EQ(dialog.text, "Do you want to exit?");
  EXPECT_EQ(dialog.buttons, (std::vector<std::string>{"Yes", "No"}));

  ASSERT_TRUE(overlay().Press(dialog.id, GetParam().press));
  EXPECT_TRUE(answerLog->answers.empty());  // posted, not called
  EXPECT_EQ(AnswersAfterAFrame(), (std::vector<Answer>{{"AlertCallback", GetParam().answer}}));
  // With no dialog or panel open, Top returns a default item, and the kind of that item is Toast.
  // The other Toast checks on Top in these tests mean the same: nothing is open.
  EXPECT_EQ(Top().kind, OverlayKind::Toast);  // the dialog is gone
  // The log keeps growing over the test, so a size still at one after another frame shows that the
  // answer was sent once.
  EXPECT_EQ(AnswersAfterAFrame().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Buttons, DialogAnswers,
                         ::testing::Values(DialogCase{"Yes", "Yes", "yes"}, DialogCase{"No", "No", "no"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Initilize is left out on purpose. The object "PluginManager" exists, but the sandbox was never
// told its name and so has nowhere to send the answer.
TEST_F(CompanionTest, AnAnswerWithoutACallbackObjectIsLoggedAndDropped) {
  ShowDialog(*sandbox);
  ASSERT_TRUE(overlay().Press(Top().id, "Yes"));
  EXPECT_TRUE(AnswersAfterAFrame().empty());
  EXPECT_TRUE(
      world.HasLog("no callback object was named, so the AlertCallback answer \"yes\" was dropped", LogLevel::Error));
}

struct BackKeyCase {
  const char* name;
  bool cancelable;
  // Whether the dialog is still open after the back key.
  bool stays;
};

void PrintTo(const BackKeyCase& c, std::ostream* os) { *os << c.name; }

class DialogBackKey : public CompanionTest, public ::testing::WithParamInterface<BackKeyCase> {};

// As on the phone, an open dialog keeps the back key from the game; a cancelable one closes.
TEST_P(DialogBackKey, TakesThePressAndClosesOnlyWhenCancelable) {
  Initilize();
  ShowDialog(*sandbox, GetParam().cancelable);
  // Kept because Top gives another item once the dialog has closed; the comparison below then
  // fails to match, which is how closing is detected.
  const int id = Top().id;
  input().TapKey(KeyCode::Escape);
  world.Step();
  EXPECT_TRUE(Input::IsKeyUsed(KeyCode::Escape));
  EXPECT_EQ(Top().id == id, GetParam().stays);
  // Closing by the back key is not a "no": the game gets no answer at all.
  EXPECT_TRUE(AnswersAfterAFrame().empty());

  // Once no dialog is open the back key belongs to the game again.
  if (GetParam().stays) {
    // The dialog that cannot be cancelled is still open and has to be closed by a button before
    // the key can go back to the game.
    ASSERT_TRUE(overlay().Press(id, "No"));
  }
  // A frame between the two taps ends the first one, so the second counts as a new press.
  world.Step();
  input().TapKey(KeyCode::Escape);
  world.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(Input::IsKeyUsed(KeyCode::Escape));
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogBackKey,
                         ::testing::Values(BackKeyCase{"NotCancelable", false, true},
                                           BackKeyCase{"Cancelable", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One share to one application, with the settings that decide whether the phone has it.
struct ShareCase {
  const char* name;
  const char* settings;  // null: no settings file
  const char* target;
  bool sheet;  // else OnShareAppNotFound
};

void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.name; }

class NativeShare : public CompanionTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(NativeShare, OpensASheetOrAnswersThatTheAppIsMissing) {
  const ShareCase& c = GetParam();
  // The sandbox was already made by the fixture. The file still counts because it is read when
  // first needed, so it has to be written before any call that asks for the installed
  // applications.
  if (c.settings) WriteDataFile("native_sandbox.json", c.settings);
  Initilize();
  // The target is a const char*, so it is wrapped to reach the sandbox as a string, as the s
  // suffix does for the link.
  sandbox->Call("nativeShare", {std::string(c.target), "https://example.test/ride"s});
  if (c.sheet) {
    const engine::OverlayItem sheet = Top();
    ASSERT_EQ(sheet.kind, OverlayKind::Panel);
    EXPECT_EQ(sheet.text, "To "s + c.target + "\nhttps://example.test/ride");
    ASSERT_EQ(sandbox->shares().size(), 1u);
    EXPECT_EQ(sandbox->shares()[0].target, c.target);
    EXPECT_EQ(sandbox->shares()[0].link, "https://example.test/ride");
    EXPECT_TRUE(AnswersAfterAFrame().empty());
  } else {
    // For a missing application nothing opens and no share is recorded; the target comes back as
    // the answer's value, so the game can tell which one was absent.
    EXPECT_EQ(Top().kind, OverlayKind::Toast);
    EXPECT_TRUE(sandbox->shares().empty());
    EXPECT_EQ(AnswersAfterAFrame(), (std::vector<Answer>{{"OnShareAppNotFound", c.target}}));
  }
}

// Without a file a built-in list applies. A list in the file replaces it and does not add to it:
// Facebook is there by default but missing once only WhatsApp is listed.
INSTANTIATE_TEST_SUITE_P(
    Targets, NativeShare,
    ::testing::Values(ShareCase{"DefaultPhoneHasFacebook", nullptr, "com.facebook.katana", true},
                      ShareCase{"DefaultPhoneHasWhatsApp", nullptr, "com.whatsapp", true},
                      ShareCase{"UnknownAppIsMissing", nullptr, "com.example.nothing", false},
                      ShareCase{"ListedInSettings", R"({"installedApps": ["com.whatsapp"]})", "com.whatsapp", true},
                      ShareCase{"LeftOutOfSettings", R"({"installedApps": ["com.whatsapp"]})", "com.facebook.katana",
                                false},
                      ShareCase{"NoAppsInstalled", R"({"installedApps": []})", "com.instagram.android", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Opens a second sheet over the first, closes that one by its button, then closes a third by the
// back key. No way of leaving a sheet sends an answer.
TEST_F(CompanionTest, ShareSheetsReplaceEachOtherAndCloseByButtonOrBackKey) {
  Initilize();
  sandbox->Call("nativeIntentShare", {"https://play.google.com/store/apps/details?id=a.b"s});
  const engine::OverlayItem first = Top();
  EXPECT_EQ(first.text, "To any application\nhttps://play.google.com/store/apps/details?id=a.b");
  sandbox->Call("nativeShare", {"com.twitter.android"s, "https://example.test/t"s});
  // Counts panels directly, since Top would look the same with the first sheet still lying
  // underneath.
  int sheets = 0;
  for (const engine::OverlayItem& item : overlay().Shown()) sheets += item.kind == OverlayKind::Panel;
  EXPECT_EQ(sheets, 1);
  ASSERT_EQ(sandbox->shares().size(), 2u);
  // Both shares stay recorded although only one sheet is left. The intent share names no
  // application, so its target is empty.
  EXPECT_EQ(sandbox->shares()[0].target, "");

  ASSERT_TRUE(overlay().Press(Top().id, "Close"));
  EXPECT_EQ(Top().kind, OverlayKind::Toast);

  sandbox->Call("nativeIntentShare", {"https://example.test/u"s});
  input().TapKey(KeyCode::Escape);
  world.Step();
  EXPECT_EQ(Top().kind, OverlayKind::Toast);
  // The sheet takes the press, so the game does not act on the same back key.
  EXPECT_TRUE(Input::IsKeyUsed(KeyCode::Escape));
  EXPECT_TRUE(AnswersAfterAFrame().empty());
}

// One question about an installed application and the answer expected under the given settings.
struct InstalledCase {
  const char* name;
  const char* settings;
  std::string application;
  bool installed;
};

void PrintTo(const InstalledCase& c, std::ostream* os) { *os << c.name; }

class IsAppInstalled : public CompanionTest, public ::testing::WithParamInterface<InstalledCase> {};

// The answer is the return value and not a message, so no callback object has to be named. An
// empty name is answered with false and is not an error.
TEST_P(IsAppInstalled, AnswersFromTheSettingsAndKnowsTheGameItself) {
  if (GetParam().settings) WriteDataFile("native_sandbox.json", GetParam().settings);
  EXPECT_EQ(sandbox->CallBoolean("isAppInstalled", {GetParam().application}), GetParam().installed);
  EXPECT_EQ(ErrorCount(), 0u);
}

// The game counts as installed even when the list is empty, so it need not be listed.
INSTANTIATE_TEST_SUITE_P(Applications, IsAppInstalled,
                         ::testing::Values(InstalledCase{"TheGameItself", R"({"installedApps": []})",
                                                         "com.quorvex.highwaythrottle", true},
                                           InstalledCase{"Listed", R"({"installedApps": ["com.quorvex.bikestunt"]})",
                                                         "com.quorvex.bikestunt", true},
                                           InstalledCase{"NotListed", R"({"installedApps": ["com.quorvex.bikestunt"]})",
                                                         "com.facebook.katana", false},
                                           InstalledCase{"DefaultSocialApp", nullptr, "com.twitter.android", true},
                                           InstalledCase{"EmptyName", nullptr, "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DamagedCase {
  const char* name;
  // A std::string and not a const char*, because the binary case begins with a zero byte: it is
  // built with an explicit length of 4, where a C string would end at once and repeat the empty
  // case.
  std::string text;
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

class DamagedSettings : public CompanionTest, public ::testing::WithParamInterface<DamagedCase> {};

// Asks twice but expects one error, so the damage is reported on the first read and the defaults
// then stay in use.
TEST_P(DamagedSettings, GiveTheDefaultsAndOneErrorLine) {
  WriteDataFile("native_sandbox.json", GetParam().text);
  EXPECT_TRUE(sandbox->CallBoolean("isAppInstalled", {"com.facebook.katana"s}));
  // The array case contains this very name, so the answer also shows that nothing is picked out of
  // a file of the wrong shape.
  EXPECT_FALSE(sandbox->CallBoolean("isAppInstalled", {"com.example.nothing"s}));
  EXPECT_EQ(ErrorCount(), 1u);
  EXPECT_TRUE(world.HasLog("native_sandbox.json is damaged", LogLevel::Error));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedSettings,
                         ::testing::Values(DamagedCase{"Truncated", R"({"installedApps": ["com.wh)"},
                                           DamagedCase{"NotAnObject", R"(["com.example.nothing"])"},
                                           DamagedCase{"Empty", ""},
                                           DamagedCase{"Binary", std::string("\0\xff\x13{", 4)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompanionTest, SettingsAreReadOnceForTheRun) {
  WriteDataFile("native_sandbox.json", R"({"installedApps": ["com.whatsapp"]})");
  EXPECT_TRUE(sandbox->CallBoolean("isAppInstalled", {"com.whatsapp"s}));
  // Read again, this empty list would turn the answer to false; the second check passes only
  // because the first reading is kept.
  WriteDataFile("native_sandbox.json", R"({"installedApps": []})");
  EXPECT_TRUE(sandbox->CallBoolean("isAppInstalled", {"com.whatsapp"s}));
}

// None of these calls reports back, so they work without Initilize.
TEST_F(CompanionTest, ToastsAndTheLoadingIndicatorUseTheOverlay) {
  sandbox->Call("showMessage", {"Internet Not Available"s});
  EXPECT_EQ(overlay().currentToast(), "Internet Not Available");
  sandbox->Call("showLoading", {"Loading"s, "Wait"s});
  EXPECT_TRUE(overlay().isLoading());
  sandbox->Call("dismissLoading");
  EXPECT_FALSE(overlay().isLoading());
}

TEST_F(CompanionTest, IconsAndChannelsAreRecorded) {
  sandbox->Call("createNotificationChannel", {"channel name"s, "channel_description"s, "channel_id"s});
  // The same id again: the channel is replaced, not added, and the later name and description win.
  sandbox->Call("createNotificationChannel", {"Rides"s, "Reminders"s, "channel_id"s});
  ASSERT_EQ(sandbox->channels().size(), 1u);
  EXPECT_EQ(sandbox->channels()[0].name, "Rides");
  EXPECT_EQ(sandbox->channels()[0].description, "Reminders");

  sandbox->Call("hideIcon", {5, 60});
  // The delays of 5 and 60 are only recorded. The icon counts as hidden at once, with no time
  // stepped.
  EXPECT_TRUE(sandbox->iconHidden());
  sandbox->Call("unHideIcon");
  EXPECT_FALSE(sandbox->iconHidden());
  // Requests are kept in call order, hiding and unhiding alike, so the second entry is the one
  // with hide unset.
  ASSERT_EQ(sandbox->iconRequests().size(), 2u);
  EXPECT_EQ(sandbox->iconRequests()[0].hideDelay, 5);
  EXPECT_EQ(sandbox->iconRequests()[0].unhideDelay, 60);
  EXPECT_FALSE(sandbox->iconRequests()[1].hide);
}

struct BadCall {
  const char* name;
  std::string method;
  NativeArgs args;
  // Chooses the entry point: CallBoolean, which must then give false, or Call.
  bool boolean;
};

void PrintTo(const BadCall& c, std::ostream* os) { *os << c.name; }

class BadCalls : public CompanionTest, public ::testing::WithParamInterface<BadCall> {};

// Exactly one error is allowed, so Initilize itself must log none. It is called so that a stray
// answer would have somewhere to arrive and be noticed.
TEST_P(BadCalls, LogOneErrorLineAndDoNothingElse) {
  Initilize();
  const BadCall& c = GetParam();
  if (c.boolean) {
    EXPECT_FALSE(sandbox->CallBoolean(c.method, c.args));
  } else {
    sandbox->Call(c.method, c.args);
  }
  EXPECT_EQ(ErrorCount(), 1u);
  EXPECT_TRUE(overlay().Shown().empty());
  EXPECT_TRUE(sandbox->shares().empty());
  EXPECT_TRUE(sandbox->iconRequests().empty());
  EXPECT_TRUE(sandbox->scheduledNotices().empty());
  EXPECT_TRUE(AnswersAfterAFrame().empty());
}

// Arguments are matched by exact type and never converted: a 64-bit 5 is refused where an int is
// wanted, and the int 5 is refused as the delay of SetNotification. Method names must match to the
// letter too, so the sandbox knows "Initilize" but not "Initialize".
INSTANTIATE_TEST_SUITE_P(
    Calls, BadCalls,
    ::testing::Values(
        BadCall{"MisspelledMethod", "showMesage", {"Hi"s}, false},
        BadCall{"CorrectedSpellingIsNotTheClassName", "Initialize", {"PluginManager"s}, false},
        BadCall{"MissingArgument", "showMessage", {}, false}, BadCall{"IntForString", "showMessage", {7}, false},
        BadCall{"LongForInt", "hideIcon", {std::int64_t{5}, 60}, false},
        BadCall{"IntForLongDelay", "SetNotification", {1001, 5, "t"s, "m"s, "l"s, "s"s, "a"s, "channel_id"s}, false},
        BadCall{"ShareWithoutLink", "nativeShare", {"com.whatsapp"s}, false},
        BadCall{"WebViewWithOneArgument", "showWebView", {"http://127.0.0.1/exit"s}, false},
        BadCall{"DialogWithoutItsFlag", "showAlertDialog", {"t"s, "m"s, "Yes"s, "No"s}, false},
        BadCall{"BooleanOfAMethodWithoutAnswer", "showMessage", {"Hi"s}, true},
        BadCall{"InstalledTestWithoutName", "isAppInstalled", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct ArchCase {
  // Also serves as the name of the test case, so it may hold only letters, digits and underscores.
  const char* machine;
  const char* osArch;
};

class OsArch : public CompanionTest, public ::testing::WithParamInterface<ArchCase> {};

TEST_P(OsArch, IsWhatAndroidReportsForTheMachine) {
  // Replaces the fixture's sandbox and installs the new one, which is why the property can be read
  // through Current.
  MakeSandbox(GetParam().machine);
  EXPECT_EQ(platform::NativeCompanion::Current()->GetProperty("os.arch"), GetParam().osArch);
}

// Two names are translated, arm64 to aarch64 and amd64 to x86_64; the rest pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Machines, OsArch,
                         ::testing::Values(ArchCase{"x86_64", "x86_64"}, ArchCase{"aarch64", "aarch64"},
                                           ArchCase{"arm64", "aarch64"}, ArchCase{"amd64", "x86_64"},
                                           ArchCase{"armv7l", "armv7l"}, ArchCase{"i686", "i686"}),
                         [](const auto& info) { return std::string(info.param.machine); });

// The fixture's sandbox has an empty machine name, so the real one is used. The value depends on
// the computer running the test, so only its properties are checked: not empty, and never the
// untranslated "arm64".
TEST_F(CompanionTest, TheMachineComesFromUnameAndOtherPropertiesAreMissing) {
  const std::optional<std::string> arch = sandbox->GetProperty("os.arch");
  ASSERT_TRUE(arch);
  EXPECT_FALSE(arch->empty());
  EXPECT_NE(*arch, "arm64");
  // An unknown property gives nullopt, which a caller can tell from an empty value.
  EXPECT_EQ(sandbox->GetProperty("os.name.typo"), std::nullopt);
}

TEST_F(CompanionTest, TheDesktopSandboxServesUntilAnotherIsInstalled) {
  // Takes the fixture's sandbox away, so Current has to supply a companion itself. Asking twice
  // must give the same object, or state kept in it would be lost between calls.
  platform::NativeCompanion::Install(nullptr);
  const std::shared_ptr<platform::NativeCompanion> first = platform::NativeCompanion::Current();
  EXPECT_NE(dynamic_cast<platform::DesktopCompanion*>(first.get()), nullptr);
  EXPECT_EQ(platform::NativeCompanion::Current(), first);
  platform::NativeCompanion::Install(sandbox);
  EXPECT_EQ(platform::NativeCompanion::Current(), sandbox);
}

TEST_F(CompanionTest, ANewGameRunStartsWithNothingOnScreen) {
  WriteDataFile("native_sandbox.json", R"({"installedApps": []})");
  Initilize();
  sandbox->Call("showWebView");
  ASSERT_TRUE(sandbox->webViewShown());
  // Makes the sandbox read and keep the empty list, so the check after the restart has an old
  // value to get rid of.
  EXPECT_FALSE(sandbox->CallBoolean("isAppInstalled", {"com.whatsapp"s}));

  // The sandbox object outlives the restart and has to drop what belonged to the old run: the web
  // view and the settings it read.
  world.RestartEngine();
  EXPECT_FALSE(sandbox->webViewShown());
  // With the file gone the built-in list applies, and WhatsApp is on it. The answer changes to
  // true only if the settings are looked up again.
  std::filesystem::remove(world.dataDir() / "native_sandbox.json");
  EXPECT_TRUE(sandbox->CallBoolean("isAppInstalled", {"com.whatsapp"s}));  // read again for the new run
  // The same sandbox must also draw on the overlay of the new run.
  sandbox->Call("showMessage", {"Back again"s});
  EXPECT_EQ(overlay().currentToast(), "Back again");
}

// With the engine stopped the call is refused before it shows anything, and the error names the
// method that was skipped.
TEST_F(CompanionTest, WithoutAGameRunningNothingIsShown) {
  world.StopEngine();
  sandbox->Call("showMessage", {"Nobody sees this"s});
  EXPECT_TRUE(world.HasLog("no game is running, so showMessage was not run", LogLevel::Error));
}

}  // namespace
}  // namespace companion_testing
