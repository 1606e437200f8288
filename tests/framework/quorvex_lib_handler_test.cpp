// The native bridge as the framework and the player meet it: what it asks of the companion for
// each operation, the back key in every kind of scene, and how each answer of the companion
// (dialogs, the exit page, missing share targets) is handled.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "bridge_fixture.h"
#include "engine/core/application.h"
#include "engine/input/input.h"
#include "engine/store/atomic_file.h"
#include "engine/store/player_prefs.h"
#include "framework/game_constants.h"
#include "framework/quorvex_lib_handler_quorvex.h"

namespace bridge_testing {
namespace {

using framework::NativeDialogType;
using framework::NativeShare;

// One row of the table. The lists are compared whole, so an extra call or a changed order fails
// the row. A row that leaves out launches and quits still asserts something: no store link was
// opened and the application is not quitting.
struct BridgeCase {
  const char* name;
  bool online;
  const char* scene;
  std::function<void(BridgeTest&)> act;
  std::vector<NativeCall> calls;           // asked of the companion, in order
  std::vector<std::string> launches = {};  // store links opened
  bool quits = false;
};

// GoogleTest finds this through the namespace of the argument and prints the row's name in a
// failure, not the bytes of an object that holds a std::function.
void PrintTo(const BridgeCase& c, std::ostream* os) { *os << c.name; }

class BridgeCases : public BridgeTest, public ::testing::WithParamInterface<BridgeCase> {};

// The row's action is judged by three effects together: calls to the companion, links opened and
// the quit flag. An action that should do nothing is therefore checked as strictly as one that
// should do something.
TEST_P(BridgeCases, AskTheCompanionForExactlyThis) {
  const BridgeCase& c = GetParam();
  // Done before the scene is entered, so the row's scene starts with the connection and
  // configuration already there. Rows with online set to false keep the state the fixture made.
  if (c.online) Online();
  Enter(c.scene);
  // Start-up and entering the scene may have made calls of their own. Clearing here leaves just
  // those of the action, and it has to come after Enter for that reason.
  companion->ClearCalls();
  c.act(*this);
  // One more frame after the action, so that a call made a frame late is still counted against the
  // row.
  world.Step();
  EXPECT_EQ(companion->calls(), c.calls);
  EXPECT_EQ(Launches(), c.launches);
  EXPECT_EQ(engine::Application::isQuitting(), c.quits);
  EXPECT_FALSE(world.HasLog("Native companion:", engine::LogLevel::Error));  // every call fits the class
}

// A game screen that acts on the back key in its Update, as a running ride's pause does.
class BackKeyScreen : public engine::Component {
 public:
  // Marks the press as used. In the row that adds this component the bridge must then make no
  // call, although the same press in "Menu" while online would otherwise give kShowPage.
  void Update() override {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) engine::Input::UseKey(engine::KeyCode::Escape);
  }
};

const NativeCall kExitDialog = Dialog("Do you want to exit?", "Yes", "No");
const NativeCall kShowPage{"showWebView", {}};
const NativeCall kHidePage{"hideWebView", {}};
const std::string kOwnStorePage = "market://details?id=com.quorvex.highwaythrottle";

// Shortens the share rows. The target is passed on unchecked, which lets one row send the value 7,
// for which no call is expected.
void Share(BridgeTest& t, NativeShare target) { t.bridge->NativeSharing(target); }

// Each row reads name, online, scene, action, calls, launches, quits. The names become part of the
// test names, so they must be unique and hold just letters, digits or underscores. A row that
// expects a quit but no link has to write the empty launches list, because quits comes after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BridgeCases,
    ::testing::Values(
        // Shares.
        BridgeCase{"InstagramCarriesTheFacebookLink",
                   true,
                   "Menu",
                   [](BridgeTest& t) { Share(t, NativeShare::INSTAGRAM); },
                   {{"nativeShare", {"com.instagram.android"s, kFacebookLink}}}},
        BridgeCase{"FacebookShare",
                   true,
                   "Menu",
                   [](BridgeTest& t) { Share(t, NativeShare::FACEBOOK); },
                   {{"nativeShare", {"com.facebook.katana"s, kFacebookLink}}}},
        BridgeCase{"TwitterShare",
                   true,
                   "Menu",
                   [](BridgeTest& t) { Share(t, NativeShare::TWITTER); },
                   {{"nativeShare", {"com.twitter.android"s, kTwitterLink}}}},
        BridgeCase{"WhatsAppShare",
                   true,
                   "Menu",
                   [](BridgeTest& t) { Share(t, NativeShare::WHATSAPP); },
                   {{"nativeShare", {"com.whatsapp"s, kWhatsAppLink}}}},
        BridgeCase{
            "CommonShareIsTheStoresWebPage",
            true,
            "Menu",
            [](BridgeTest& t) { Share(t, NativeShare::COMMON); },
            {{"nativeIntentShare", {"https://play.google.com/store/apps/details?id=com.quorvex.highwaythrottle"s}}}},
        BridgeCase{"ShareOfflineOnlySaysSo",
                   false,
                   "Menu",
                   [](BridgeTest& t) { Share(t, NativeShare::COMMON); },
                   {Toast("Internet Not Available")}},
        BridgeCase{"ShareWithoutConfigurationDoesNothing",
                   true,
                   "Menu",
                   [](BridgeTest& t) {
                     // The row is online, so the missing configuration is the one thing that can
                     // stop the share. The expected list is empty: the offline toast must not
                     // appear here either.
                     t.data->BaseData.reset();
                     Share(t, NativeShare::FACEBOOK);
                   },
                   {}},
        BridgeCase{"UnknownShareTargetDoesNothing",
                   true,
                   "Menu",
                   [](BridgeTest& t) { Share(t, static_cast<NativeShare>(7)); },
                   {}},
        // The back key.
        BridgeCase{"BackKeyInBaseSceneOnline", true, "BaseScene", [](BridgeTest& t) { t.BackKey(); }, {}},
        BridgeCase{"BackKeyInSampleSceneOnline", true, "SampleScene", [](BridgeTest& t) { t.BackKey(); }, {}},
        BridgeCase{"BackKeyInBaseSceneOffline", false, "BaseScene", [](BridgeTest& t) { t.BackKey(); }, {kExitDialog}},
        BridgeCase{
            "BackKeyInSampleSceneOffline", false, "SampleScene", [](BridgeTest& t) { t.BackKey(); }, {kExitDialog}},
        BridgeCase{"BackKeyInAGameSceneOffline", false, "Menu", [](BridgeTest& t) { t.BackKey(); }, {kExitDialog}},
        BridgeCase{"BackKeyTwiceInAGameSceneShowsThenHidesThePage",
                   true,
                   "Menu",
                   [](BridgeTest& t) {
                     // The flag is checked inside the action because the table sees just the end
                     // state. The first press shows the page and sets isWebViewShown; the second
                     // finds it set and hides the page, which gives kShowPage and then kHidePage.
                     t.BackKey();
                     EXPECT_TRUE(t.bridge->isWebViewShown);
                     t.BackKey();
                     EXPECT_FALSE(t.bridge->isWebViewShown);
                   },
                   {kShowPage, kHidePage}},
        BridgeCase{"APressAGameScreenUsedIsLeftAlone",
                   true,
                   "Menu",
                   [](BridgeTest& t) {
                     // The component must exist before the press, as it has to use the key in its
                     // own Update during the frame in which the key goes down.
                     engine::GameObject::Create("Screen")->AddComponent<BackKeyScreen>();
                     t.BackKey();
                   },
                   {}},
        BridgeCase{"HoldingTheBackKeyIsOnePress",
                   true,
                   "Menu",
                   [](BridgeTest& t) {
                     // The key is pressed and not released while five frames pass. If the bridge
                     // reacted to a held key, the page would be shown and hidden in turn; one
                     // kShowPage proves that it reacts to the press alone.
                     t.input().PressKey(engine::KeyCode::Escape);
                     t.world.Step(5);
                   },
                   {kShowPage}},
        // Dialog answers.
        BridgeCase{
            "YesWithNoDialogDoesNothing", true, "Menu", [](BridgeTest& t) { t.Answer("AlertCallback", "yes"); }, {}},
        BridgeCase{"YesOnTheExitDialogQuits",
                   false,
                   "Menu",
                   [](BridgeTest& t) {
                     // The back key has to come first: it raises the dialog that gives "yes" its
                     // meaning. The row above sends the same answer with no dialog raised and
                     // expects nothing to happen.
                     t.BackKey();
                     t.Answer("AlertCallback", "yes");
                   },
                   {kExitDialog},
                   {},
                   true},
        BridgeCase{"NoOnTheExitDialogStays",
                   false,
                   "Menu",
                   [](BridgeTest& t) {
                     t.BackKey();
                     t.Answer("AlertCallback", "no");
                   },
                   {kExitDialog}},
        BridgeCase{"StrangeAnswerToTheExitDialogIsIgnored",
                   false,
                   "Menu",
                   [](BridgeTest& t) {
                     // Answers are compared exactly. "YES" is not "yes", so the application keeps
                     // running and the dialog is the sole call.
                     t.BackKey();
                     t.Answer("AlertCallback", "YES");
                   },
                   {kExitDialog}},
        BridgeCase{
            "YesOnTheShareDialogSharesToAnyApp",
            true,
            "Menu",
            [](BridgeTest& t) {
              // The dialog type given here decides what "yes" does. With SHAREPOPUP it leads to
              // the same nativeIntentShare call as the COMMON share, and the dialog itself is
              // recorded first.
              t.bridge->ShowAlertDialog("Share with friends", "Share", "Cancel", NativeDialogType::SHAREPOPUP);
              t.Answer("AlertCallback", "yes");
            },
            {Dialog("Share with friends", "Share", "Cancel"),
             {"nativeIntentShare", {"https://play.google.com/store/apps/details?id=com.quorvex.highwaythrottle"s}}}},
        BridgeCase{"YesOnTheRateDialogOpensTheStore",
                   true,
                   "Menu",
                   [](BridgeTest& t) {
                     // "yes" on this type makes no further call to the companion. The store page
                     // is opened as a link, so it is expected in launches and not in calls.
                     t.bridge->ShowAlertDialog("Rate us", "Rate", "Later", NativeDialogType::RATEPOPUP);
                     t.Answer("AlertCallback", "yes");
                   },
                   {Dialog("Rate us", "Rate", "Later")},
                   {kOwnStorePage}},
        BridgeCase{"ALateSecondAnswerIsHandledLikeTheFirst",
                   true,
                   "Menu",
                   [](BridgeTest& t) {
                     // One dialog and two answers give two launches: the first "yes" does not use
                     // up the RATEPOPUP type. The update dialog behaves differently, as its type
                     // goes back to NONE once it has been dealt with.
                     t.bridge->ShowAlertDialog("Rate us", "Rate", "Later", NativeDialogType::RATEPOPUP);
                     t.Answer("AlertCallback", "yes");
                     t.Answer("AlertCallback", "yes");
                   },
                   {Dialog("Rate us", "Rate", "Later")},
                   {kOwnStorePage, kOwnStorePage}},
        // Exit page answers.
        BridgeCase{"ExitPageNoHidesIt",
                   true,
                   "Menu",
                   [](BridgeTest& t) {
                     // The page has to be on screen before "no" can hide it, so the row shows it
                     // with the back key first. The answer then takes the place of the second
                     // press.
                     t.BackKey();
                     t.Answer("WebViewCallback", "no");
                   },
                   {kShowPage, kHidePage}},
        BridgeCase{"ExitPageRateIt",
                   true,
                   "Menu",
                   [](BridgeTest& t) { t.Answer("WebViewCallback", "rateit"); },
                   {},
                   {kOwnStorePage}},
        BridgeCase{"ExitPageOtherGame",
                   true,
                   "Menu",
                   [](BridgeTest& t) { t.Answer("WebViewCallback", "com.quorvex.city_drift2"); },
                   {},
                   {"market://details?id=com.quorvex.city_drift2"}},
        BridgeCase{
            "ExitPageClose", true, "Menu", [](BridgeTest& t) { t.Answer("WebViewCallback", "close"); }, {}, {}, true},
        // Missing share targets.
        BridgeCase{"FacebookMissing",
                   true,
                   "Menu",
                   [](BridgeTest& t) { t.Answer("OnShareAppNotFound", "com.facebook.katana"); },
                   {Toast("Facebook App Not Installed")}},
        BridgeCase{"WhatsAppMissing",
                   true,
                   "Menu",
                   [](BridgeTest& t) { t.Answer("OnShareAppNotFound", "com.whatsapp"); },
                   {Toast("WhatsApp  Not Installed")}},
        BridgeCase{"TwitterMissing",
                   true,
                   "Menu",
                   [](BridgeTest& t) { t.Answer("OnShareAppNotFound", "com.twitter.android"); },
                   {Toast("Twitter App Not Installed")}},
        BridgeCase{"InstagramMissing",
                   true,
                   "Menu",
                   [](BridgeTest& t) { t.Answer("OnShareAppNotFound", "com.instagram.android"); },
                   {Toast("Instagram App Not Installed")}},
        BridgeCase{"OtherAppMissingIsNoToast",
                   true,
                   "Menu",
                   [](BridgeTest& t) { t.Answer("OnShareAppNotFound", "com.whatsapp.w4b"); },
                   {}},
        // Operations passed on.
        BridgeCase{"ToastAndLoading",
                   true,
                   "Menu",
                   [](BridgeTest& t) {
                     // These go through the hub, not the bridge, and must reach the companion in
                     // the same order. ShowLoading takes no arguments, so the two texts "Loading"
                     // and "Wait" are supplied on the way.
                     t.hub->ShowToast("Saved");
                     t.hub->ShowLoading();
                     t.hub->DismissLoading();
                   },
                   {Toast("Saved"), {"showLoading", {"Loading"s, "Wait"s}}, {"dismissLoading", {}}}},
        BridgeCase{"LandscapeExitPagePreload",
                   true,
                   "Menu",
                   [](BridgeTest& t) { t.bridge->LoadWebView(); },
                   {{"showWebView", {kLandscapePage, "PluginManager"s}}}},
        BridgeCase{"PortraitExitPagePreload",
                   true,
                   "Menu",
                   [](BridgeTest& t) {
                     // Set before LoadWebView, because the flag selects which of the two page
                     // addresses is passed. The second argument, the object's name, is the same in
                     // both orientations.
                     t.hub->isPotraitGame = true;
                     t.bridge->LoadWebView();
                   },
                   {{"showWebView", {kPortraitPage, "PluginManager"s}}}},
        BridgeCase{"PreloadWithoutConfigurationDoesNothing",
                   false,
                   "Menu",
                   [](BridgeTest& t) { t.bridge->LoadWebView(); },
                   {}},
        BridgeCase{"HideWebViewOfflineDoesNothing", false, "Menu", [](BridgeTest& t) { t.bridge->HideWebView(); }, {}},
        BridgeCase{"Notifications",
                   true,
                   "Menu",
                   [](BridgeTest& t) {
                     // The second argument is a 64-bit product, 2 * 86,400,000 = 172,800,000, and
                     // the expected list spells out std::int64_t to match it, while 1002 stays a
                     // plain int. The remaining texts are added by the bridge. The cancel must
                     // carry the same 1002 as the notification it takes back.
                     t.bridge->SetLocalNotification(1002, 2 * 86'400'000LL, "Ride again");
                     t.bridge->CancelNotification(1002);
                   },
                   {{"SetNotification",
                     {1002, std::int64_t{172'800'000}, "Highway Throttle"s, "Ride again"s, "ic_notice_large"s,
                      "ic_notice_small"s, "com.quorvex.highwaythrottle"s, "channel_id"s}},
                    {"CancelNotification", {1002}}}},
        BridgeCase{"Icons",
                   true,
                   "Menu",
                   [](BridgeTest& t) {
                     // Both numbers must arrive in the order given, 3 and then 600. Neither call
                     // opens a link or quits, so the last two columns are left out.
                     t.bridge->HideIcon(3, 600);
                     t.bridge->UnHideIcon();
                   },
                   {{"hideIcon", {3, 600}}, {"unHideIcon", {}}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A text sent by the exit page that is none of its fixed words, such as "no", "rateit" or "close",
// and is not acceptable as an application identifier.
struct BadIdentifierCase {
  const char* name;
  std::string action;
};

void PrintTo(const BadIdentifierCase& c, std::ostream* os) { *os << c.name; }

class ExitPageBadIdentifier : public BridgeTest, public ::testing::WithParamInterface<BadIdentifierCase> {};

// A refused text must have no side effect at all: no link, no call to the companion (so no toast
// either) and no quit. The log line is the one trace, and without that check an answer lost on the
// way would pass too.
TEST_P(ExitPageBadIdentifier, OpensNothingAndSaysSo) {
  Online();
  Enter("Menu");
  Answer("WebViewCallback", GetParam().action);
  EXPECT_TRUE(Launches().empty());
  EXPECT_TRUE(companion->calls().empty());
  EXPECT_FALSE(engine::Application::isQuitting());
  EXPECT_TRUE(world.HasLog("no application identifier; no store page was opened", engine::LogLevel::Error));
}

// The rows mark out the rule from the refused side: at least two segments, none empty, none
// starting with a digit, no character such as a space, '&' or a line break, and a limit on length
// ("com." plus 300 letters is 304). "Close" is not the word "close", so it is treated as an
// identifier and fails for having one segment. The accepted "com.quorvex.city_drift2" in the table
// above shows that underscores and later digits are fine.
INSTANTIATE_TEST_SUITE_P(Actions, ExitPageBadIdentifier,
                         ::testing::Values(BadIdentifierCase{"Empty", ""},
                                           BadIdentifierCase{"OneSegment", "highwaythrottle"},
                                           BadIdentifierCase{"CloseInCapitals", "Close"},
                                           BadIdentifierCase{"QueryInjection", "com.quorvex.game&referrer=evil"},
                                           BadIdentifierCase{"AnotherScheme", "com.quorvex.game\nmarket://search?q=x"},
                                           BadIdentifierCase{"SegmentStartsWithDigit", "com.9lives.game"},
                                           BadIdentifierCase{"EmptySegment", "com..game"},
                                           BadIdentifierCase{"TrailingDot", "com.game."},
                                           BadIdentifierCase{"Spaces", "com.quorvex. game"},
                                           BadIdentifierCase{"TooLong", "com." + std::string(300, 'a')}),
                         [](const auto& info) { return std::string(info.param.name); });

// osArch has two kinds of nothing: std::nullopt means the companion has no such property, while ""
// is a property that was read and is empty.
struct ArchCase {
  const char* name;
  std::optional<std::string> osArch;
  const char* family;
};

void PrintTo(const ArchCase& c, std::ostream* os) { *os << c.name; }

class Architecture : public BridgeTest, public ::testing::WithParamInterface<ArchCase> {};

// The property is scripted before the question is asked. The last check works both ways: the error
// must be logged when the property is absent, and must not be logged for any present value, even
// an empty one.
TEST_P(Architecture, IsTheFirstThreeLettersUpperCased) {
  companion->ScriptProperty("os.arch", GetParam().osArch);
  EXPECT_EQ(bridge->GetArchitecture(), GetParam().family);
  EXPECT_EQ(world.HasLog("reports no os.arch", engine::LogLevel::Error), !GetParam().osArch);
}

// "aarch64" becomes "AAR" and "armv7l" becomes "ARM", so the two ARM kinds do not share a family;
// code that compares families must expect both. "i686" gives "I68", not "X86". The last two rows
// both return an empty text and differ just in the log.
INSTANTIATE_TEST_SUITE_P(Devices, Architecture,
                         ::testing::Values(ArchCase{"Arm64", "aarch64", "AAR"}, ArchCase{"X86_64", "x86_64", "X86"},
                                           ArchCase{"I686", "i686", "I68"}, ArchCase{"Armv7", "armv7l", "ARM"},
                                           ArchCase{"ShortName", "mips", "MIP"}, ArchCase{"Empty", "", ""},
                                           ArchCase{"Missing", std::nullopt, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// Builds its own world instead of using the fixture, because it has to look at the companion
// before the first frame and then see the start-up calls themselves.
TEST(BridgeStart, CreatesTheObjectRegistersTheCallbackMakesTheChannelAndCancelsOldReminders) {
  testing_support::TestWorld world;
  auto companion = std::make_shared<platform::ScriptedCompanion>();
  platform::NativeCompanion::Install(companion);
  // Each number is followed by '#', so this text holds two entries, 1001 and 1002. The mark at the
  // end must not produce a third cancel. It is stored before the first Step, as the start-up reads
  // it then.
  engine::PlayerPrefs::SetString("NotificationIds", "1001#1002#");
  engine::GameObject* object = engine::GameObject::Create("PluginManager");
  // Both components sit on the same object before the first frame, so that the old reminders and
  // the bridge that cancels them meet in a single start-up.
  object->AddComponent<framework::LocalNotificationHandler_Quorvex>();
  auto* bridge = object->AddComponent<framework::QuorvexLibHandler_Quorvex>();
  EXPECT_TRUE(companion->calls().empty());  // nothing before the component starts
  world.Step();
  EXPECT_EQ(bridge->nativeFunctionalities, companion);
  // The order matters. The companion first learns the name of the object, then the channel is
  // made, and the stored reminders are cancelled last, in the order in which they were stored.
  EXPECT_EQ(
      companion->calls(),
      (std::vector<NativeCall>{{"Initilize", {"PluginManager"s}},
                               {"createNotificationChannel", {"channel name"s, "channel_description"s, "channel_id"s}},
                               {"CancelNotification", {1001}},
                               {"CancelNotification", {1002}}}));
  // The fallback "?" tells the two outcomes apart: a deleted entry would read as "?", so the empty
  // result proves that the entry is still there and was emptied.
  EXPECT_EQ(engine::PlayerPrefs::GetString("NotificationIds", "?"), "");
  // The installed companion is shared by the whole process, so it is taken out before the next
  // test builds its own.
  platform::NativeCompanion::Install(nullptr);
}

// There is no Step here, so the component exists but has not started and holds no native object.
// An operation asked for in that state must return with a log line, and a question that needs an
// answer gives false.
TEST(BridgeStart, CallsBeforeTheNativeObjectExistsAreSkippedWithALogLine) {
  testing_support::TestWorld world;
  auto companion = std::make_shared<platform::ScriptedCompanion>();
  platform::NativeCompanion::Install(companion);
  auto* bridge = engine::GameObject::Create("PluginManager")->AddComponent<framework::QuorvexLibHandler_Quorvex>();
  bridge->ShowToast("Too early");
  EXPECT_FALSE(bridge->IsGameAlreadyInstalled("com.whatsapp"));
  EXPECT_TRUE(companion->calls().empty());
  EXPECT_TRUE(world.HasLog("showMessage was asked for before the native object was made", engine::LogLevel::Error));
  platform::NativeCompanion::Install(nullptr);
}

// The script answers true for exactly one argument list. A true and a false from the same script
// prove that the package name is passed unchanged and that the companion's answer is returned as
// it is.
TEST_F(BridgeTest, TheInstalledTestIsTheCompanionsAnswer) {
  companion->ScriptBoolean("isAppInstalled",
                           [](const NativeArgs& args) { return args == NativeArgs{"com.whatsapp"s}; });
  EXPECT_TRUE(bridge->IsGameAlreadyInstalled("com.whatsapp"));
  EXPECT_FALSE(bridge->IsGameAlreadyInstalled("com.facebook.katana"));
}

// Shared steps for the version dialog, which holds up the start-up until it is dealt with.
// nativeDialogType is the state to watch: UPDATEPOPUP means that the start-up still waits, and
// NONE means that it has gone on.
class UpdateDialog : public BridgeTest {
 protected:
  // Returns void because ASSERT_EQ needs that. The dialog is raised through the hub, and the check
  // makes sure that the bridge has taken on its type before a test answers it.
  void ShowUpdateDialog() {
    Online();
    hub->ShowUpdateVersionDailog();
    ASSERT_EQ(bridge->nativeDialogType, NativeDialogType::UPDATEPOPUP);
  }
  // A full trip away and back. Each change gets its own frame, so the pause has been worked
  // through before the return is reported.
  void Background() {
    world.engine().NotifyPause(true);
    world.Step();
    world.engine().NotifyPause(false);
    world.Step();
  }
};

// Each way out of the dialog must lead to BaseScene once. "no" does so at once and sets the type
// to NONE; the trip to the background and the second "no" then find no update dialog waiting and
// leave the count at 1.
TEST_F(UpdateDialog, NoContinuesTheStartUpExactlyOnce) {
  ShowUpdateDialog();
  EXPECT_EQ(companion->calls(),
            (std::vector<NativeCall>{Dialog("Please Update The Game To Latest Version!!!", "Update", "Cancel")}));
  Answer("AlertCallback", "no");
  world.Step();
  EXPECT_EQ(Visits("BaseScene"), 1);
  EXPECT_EQ(bridge->nativeDialogType, NativeDialogType::NONE);
  // Tries both triggers again after the start-up has gone on: the return to the game and another
  // answer. Either could load the scene a second time if the type were not cleared.
  Background();
  Answer("AlertCallback", "no");
  world.Step(2);
  EXPECT_EQ(Visits("BaseScene"), 1);
  EXPECT_TRUE(Launches().empty());
}

// "yes" opens the store but does not continue, so the visits stay at 0 until the player comes
// back. The return loads BaseScene and clears the type, which is why a second trip changes
// nothing.
TEST_F(UpdateDialog, ComingBackFromTheStoreContinuesOnce) {
  ShowUpdateDialog();
  Answer("AlertCallback", "yes");
  EXPECT_EQ(Launches(), std::vector<std::string>{kOwnStorePage});
  EXPECT_EQ(Visits("BaseScene"), 0);
  Background();
  // An extra frame before counting, since the scene may be entered in the frame after the one that
  // asked for it.
  world.Step();
  EXPECT_EQ(Visits("BaseScene"), 1);
  EXPECT_EQ(bridge->nativeDialogType, NativeDialogType::NONE);
  Background();
  world.Step();
  EXPECT_EQ(Visits("BaseScene"), 1);
}

// Just the first half of a trip away. It is the return that continues the start-up; three frames
// in the background load nothing, and the type is kept so that the dialog still counts as open.
TEST_F(UpdateDialog, GoingToTheBackgroundAloneDoesNotContinue) {
  ShowUpdateDialog();
  world.engine().NotifyPause(true);
  world.Step(3);
  EXPECT_EQ(Visits("BaseScene"), 0);
  EXPECT_EQ(bridge->nativeDialogType, NativeDialogType::UPDATEPOPUP);
}

// "no" must leave the record as it is and "yes" must change it in memory alone. The last check
// looks for the file itself, so saving at this point would fail the test even if the saved content
// were right.
TEST_F(BridgeTest, YesOnTheRateDialogMarksTheRecordRatedWithoutSavingIt) {
  Online();
  // A record has to be present first, because the checks below read isRated through it.
  gameData->GameData = accounts::GameData{};
  bridge->ShowAlertDialog("Rate us", "Rate", "Later", NativeDialogType::RATEPOPUP);
  Answer("AlertCallback", "no");
  EXPECT_FALSE(gameData->GameData->isRated);
  Answer("AlertCallback", "yes");
  EXPECT_TRUE(gameData->GameData->isRated);
  EXPECT_FALSE(std::filesystem::exists(framework::GameConstants_Quorvex::LocalGameDataPath()));
}

// The record as the game data file holds it; absent when there is no readable file.
std::optional<accounts::GameData> SavedGameData() {
  std::string bytes;
  if (!engine::ReadWholeFile(framework::GameConstants_Quorvex::LocalGameDataPath(), bytes, 1 << 20))
    return std::nullopt;
  // The bytes go through the real reader, so the tests that use this check what a later run would
  // get back and do not depend on how the file is laid out.
  return accounts::ReadGameDataFile(bytes).gameData;
}

// Shutdown is not called here, so the save must come from handling "close". isRated is set to true
// because a fresh record has false: reading true back shows that this record was written, not a
// default one.
TEST_F(BridgeTest, CloseOnTheExitPageSavesTheGameDataBeforeQuitting) {
  Online();
  gameData->GameData = accounts::GameData{};
  gameData->GameData->isRated = true;
  Answer("WebViewCallback", "close");
  EXPECT_TRUE(engine::Application::isQuitting());
  const std::optional<accounts::GameData> saved = SavedGameData();
  // Stops the test here if there is no record, as the next line reads through the optional.
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->isRated);
}

// The other way to a saved record: the engine shuts down with no answer from the exit page. The
// connection is not set up, so the save must not depend on it.
TEST_F(BridgeTest, QuittingSavesTheGameData) {
  gameData->GameData = accounts::GameData{};
  gameData->GameData->isRated = true;
  // Shows that there is no file yet, so the record found after Shutdown was written by it.
  EXPECT_FALSE(SavedGameData());
  world.engine().Shutdown();
  const std::optional<accounts::GameData> saved = SavedGameData();
  ASSERT_TRUE(saved);
  EXPECT_TRUE(saved->isRated);
}

}  // namespace
}  // namespace bridge_testing
