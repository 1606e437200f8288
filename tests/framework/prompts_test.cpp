// The rate and share prompts: the native dialogs at the levels the configuration lists, the rate
// prompt only until the player has rated, more games by identifier or publisher, and the menus'
// named buttons.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "bridge_fixture.h"
#include "framework/all_button_actions.h"
#include "platform/intent_launcher.h"

namespace bridge_testing {
namespace {

using framework::RewardType_Quorvex;
using platform::Intent;
using platform::IntentLauncher;

// Sets the configuration lists and the rated flag, calls the hub, and compares the showAlertDialog
// calls the companion recorded with the expected dialogs. Answer plays the player's reply back
// through "AlertCallback", after which Launches shows the store pages opened and IntentLauncher
// the intents started. The launcher's list is static, so it is cleared both before and after each
// test. The derived fixtures run the same setup over tables of levels, more games values and
// button names.
class Prompts : public BridgeTest {
 protected:
  Prompts() {
    gameData->GameData = accounts::GameData{};
    IntentLauncher::ClearStarted();
  }
  ~Prompts() override { IntentLauncher::ClearStarted(); }

  // The template configuration's lists: rate at 3, 7 and 10, share at 5, 8 and 9.
  void Configure(bool rateEnabled) {
    // Has to come first: the lines below write through BaseData, and a test that skips this call
    // counts as having no configuration.
    Online();
    data->BaseData->RatePopUp.isEnabled = rateEnabled;
    data->BaseData->RatePopUp.levelNumbers = std::vector<int>{3, 7, 10};
    data->BaseData->SharePopUp.levelNumbers = std::vector<int>{5, 8, 9};
    data->BaseData->SharePopUp.message = "Share this game with your friends";
  }
  std::vector<NativeCall> Dialogs() const {
    std::vector<NativeCall> dialogs;
    // Puts the method name back beside the arguments, so that the result compares directly with
    // the expected dialog constants.
    for (const NativeArgs& args : companion->CallsTo("showAlertDialog")) dialogs.push_back({"showAlertDialog", args});
    return dialogs;
  }
};

const NativeCall kRateDialog = Dialog("Please Rate this game", "Rate US", "Cancel");
// The text has to match the message that Configure sets, since the share dialog takes its wording
// from there.
const NativeCall kShareDialog = Dialog("Share this game with your friends", "Share", "Cancel");

struct LevelCase {
  const char* name;
  bool configured;
  bool rateEnabled;
  bool rated;
  int level;
  std::vector<NativeCall> rateDialogs;   // after ShowRatePopUp(level)
  std::vector<NativeCall> shareDialogs;  // after ShowSharePopUp(level)
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class LevelPrompts : public Prompts, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelPrompts, AskOnlyAtTheListedLevels) {
  const LevelCase& c = GetParam();
  // Without this step the configuration is absent, so the rateEnabled value of such a case has no
  // effect.
  if (c.configured) Configure(c.rateEnabled);
  gameData->GameData->isRated = c.rated;

  hub->ShowRatePopUp(c.level);
  EXPECT_EQ(Dialogs(), c.rateDialogs);
  // RatePromptDue must agree with what was shown. It is asked after the dialog has appeared, so
  // merely showing the dialog must not count as rated.
  EXPECT_EQ(framework::PluginManager::RatePromptDue(c.level), !c.rateDialogs.empty());
  // Clears the rate dialog, so the next comparison sees only what the share prompt adds.
  companion->ClearCalls();
  hub->ShowSharePopUp(c.level);
  EXPECT_EQ(Dialogs(), c.shareDialogs);
}

// Level 7 is only in the rate list and level 8 only in the share list, while 4 is in neither. The
// share cases at 8 show that neither the rated flag nor the rate switch affects sharing.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelPrompts,
    ::testing::Values(LevelCase{"RateAtSevenWhenEnabledAndNotRated", true, true, false, 7, {kRateDialog}, {}},
                      LevelCase{"NoRateAtSevenOnceRated", true, true, true, 7, {}, {}},
                      LevelCase{"NoRateAtSevenWhenDisabled", true, false, false, 7, {}, {}},
                      LevelCase{"ShareAtEightEvenWhenRated", true, true, true, 8, {}, {kShareDialog}},
                      LevelCase{"ShareAtEightWithRatingDisabled", true, false, false, 8, {}, {kShareDialog}},
                      LevelCase{"NothingAtAnUnlistedLevel", true, true, false, 4, {}, {}},
                      LevelCase{"NothingWithoutConfiguration", false, true, false, 7, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Prompts, WithoutALevelTheDialogsAskWhateverTheListsSay) {
  // Rating is switched off and the player has already rated, so both dialogs appear only because a
  // call without a level skips all these conditions.
  Configure(false);
  gameData->GameData->isRated = true;
  hub->ShowRatePopUp();
  hub->ShowSharePopUp();
  EXPECT_EQ(Dialogs(), (std::vector<NativeCall>{kRateDialog, kShareDialog}));
}

TEST_F(Prompts, WithoutConfigurationNoDialogButTheStorePageStillOpens) {
  hub->ShowRatePopUp();
  hub->ShowSharePopUp();
  hub->MoreGames();
  EXPECT_TRUE(Dialogs().empty());
  EXPECT_TRUE(Launches().empty());
  // The store page is built from the game's own package name and needs no configuration, unlike
  // the three calls above.
  hub->RateUS();
  EXPECT_EQ(Launches(), (std::vector<std::string>{"market://details?id=com.quorvex.highwaythrottle"}));
}

TEST_F(Prompts, YesOnTheRateDialogOpensTheStoreAndStopsFurtherRatePrompts) {
  Configure(true);
  hub->ShowRatePopUp(3);
  // The reply does two things: it marks the player as rated and opens the store page. Level 7 is
  // on the list too, so the silence there comes from the flag alone.
  Answer("AlertCallback", "yes");
  EXPECT_TRUE(gameData->GameData->isRated);
  EXPECT_EQ(Launches(), (std::vector<std::string>{"market://details?id=com.quorvex.highwaythrottle"}));
  companion->ClearCalls();
  hub->ShowRatePopUp(7);
  EXPECT_TRUE(Dialogs().empty());
}

TEST_F(Prompts, YesOnTheShareDialogSharesToAnyApplication) {
  Configure(true);
  hub->ShowSharePopUp(5);
  companion->ClearCalls();
  // Both dialogs answer through the same callback, so the hub must know which one is open. Here
  // "yes" has to share and leave isRated untouched.
  Answer("AlertCallback", "yes");
  EXPECT_EQ(companion->CallsTo("nativeIntentShare").size(), 1u);
  EXPECT_FALSE(gameData->GameData->isRated);
}

struct MoreGamesCase {
  const char* name;
  std::optional<std::string> moreGames;
  std::vector<std::string> launches;
};

void PrintTo(const MoreGamesCase& c, std::ostream* os) { *os << c.name; }

class MoreGames : public Prompts, public ::testing::WithParamInterface<MoreGamesCase> {};

TEST_P(MoreGames, OpensTheApplicationOrThePublishersSearch) {
  Online();
  // Written after Online, which would otherwise leave its own configuration in place.
  data->CommonData->MoreGames = GetParam().moreGames;
  hub->MoreGames();
  EXPECT_EQ(Launches(), GetParam().launches);
}

// An application identifier opens that application's details page, a publisher name opens a search
// with the "pub:" prefix, and a missing value opens nothing.
INSTANTIATE_TEST_SUITE_P(Values, MoreGames,
                         ::testing::Values(MoreGamesCase{"AnApplicationIdentifier",
                                                         "com.quorvex.citydrift",
                                                         {"market://details?id=com.quorvex.citydrift"}},
                                           MoreGamesCase{
                                               "APublisherName", "Quorvex", {"market://search?q=pub:Quorvex"}},
                                           MoreGamesCase{"NoValueInTheConfiguration", std::nullopt, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ButtonCase {
  const char* name;
  std::vector<std::string> launches;
  std::vector<std::string> intentPackages;  // one entry per started intent; "" for any application
  RewardType_Quorvex placement;             // the purpose of the video asked for
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class Buttons : public Prompts, public ::testing::WithParamInterface<ButtonCase> {
 protected:
  Buttons() {
    Online();
    data->CommonData->MoreGames = "com.quorvex.dunerally";
    // A video waits in a slot, so the hub takes the show and its purpose.
    hub->LoadedRewardedAd = framework::ADS::ADMOB;
    // Starts from None, so a button that asks for no video can be told from one that sets a
    // purpose.
    hub->RewardPlacement = RewardType_Quorvex::None;
    framework::AllButtonActions::subject = "Highway Throttle";
    framework::AllButtonActions::body = "https://store.test/details?id=com.quorvex.highwaythrottle";
    actions = engine::GameObject::Create("Buttons")->AddComponent<framework::AllButtonActions>();
  }
  ~Buttons() override {
    // Subject and body are static and would carry over into later tests if they were not cleared.
    framework::AllButtonActions::subject.clear();
    framework::AllButtonActions::body.clear();
  }
  framework::AllButtonActions* actions = nullptr;
};

TEST_P(Buttons, EachNamedButtonReachesItsAction) {
  const ButtonCase& c = GetParam();
  actions->ButtonActions(c.name);
  EXPECT_EQ(Launches(), c.launches);
  EXPECT_EQ(hub->RewardPlacement, c.placement);
  std::vector<std::string> packages;
  // For buttons that start no intent this loop does not run at all; the comparison of packages
  // after it is what catches a missing or an extra intent.
  for (const Intent& intent : IntentLauncher::started()) {
    packages.push_back(intent.package);
    EXPECT_EQ(intent.className, "android.content.Intent");
    EXPECT_EQ(intent.action, Intent::ACTION_SEND);
    EXPECT_EQ(intent.type, "text/plain");
    EXPECT_EQ(intent.extras, (std::map<std::string, std::string>{
                                 {Intent::EXTRA_SUBJECT, "Highway Throttle"},
                                 {Intent::EXTRA_TEXT, "https://store.test/details?id=com.quorvex.highwaythrottle"}}));
  }
  EXPECT_EQ(packages, c.intentPackages);
  // The Rate button goes straight to the store page, without the dialog that ShowRatePopUp would
  // open.
  EXPECT_TRUE(Dialogs().empty());
}

// The first six entries, index 0 to 5, are real buttons; "rate" and "Share" at 6 and 7 must do
// nothing and get the suffix "IsNoButton" in their test names. A new real button placed before
// them means raising the index limit in the name function as well.
INSTANTIATE_TEST_SUITE_P(
    Names, Buttons,
    ::testing::Values(
        ButtonCase{"FreeCoins", {}, {}, RewardType_Quorvex::Coins},
        ButtonCase{"DoubleCoins", {}, {}, RewardType_Quorvex::DoubleReward},
        ButtonCase{"FShare", {}, {"com.facebook.katana"}, RewardType_Quorvex::None},
        ButtonCase{"NormalShare", {}, {""}, RewardType_Quorvex::None},
        ButtonCase{"Rate", {"market://details?id=com.quorvex.highwaythrottle"}, {}, RewardType_Quorvex::None},
        ButtonCase{"MoreGames", {"market://details?id=com.quorvex.dunerally"}, {}, RewardType_Quorvex::None},
        // Names are compared exactly.
        ButtonCase{"rate", {}, {}, RewardType_Quorvex::None}, ButtonCase{"Share", {}, {}, RewardType_Quorvex::None}),
    [](const auto& info) { return std::string(info.param.name) + (info.index > 5 ? "IsNoButton" : ""); });

}  // namespace
}  // namespace bridge_testing
