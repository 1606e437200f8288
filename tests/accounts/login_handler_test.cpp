// The login page's flows over both sandbox networks: guest, accepted, refused and cancelled
// logins, a session kept from earlier, no connection, and sign-out.

#include "accounts/login_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "accounts/social_fixture.h"

namespace {

using namespace social_testing;
using engine::LogLevel;

// One login attempt and what must remain of it. An empty storedType means that no login type is
// kept, which is expected for guests as well as for failed logins.
struct LoginCase {
  const char* name;
  LoginType type;
  const char* choice;             // the login dialog's answer
  const char* nameAnswer;         // raw name answer of the first network; "" builds the usual one
  bool goesOn;                    // the game's first scene loads
  std::optional<int> storedType;  // "login_page_authetication_type"
  std::string shownName;          // GetName
};

void PrintTo(const LoginCase& c, std::ostream* os) { *os << c.name; }

class LoginOutcomes : public SocialTest, public ::testing::WithParamInterface<LoginCase> {};

// A guest goes on to the game but leaves nothing stored, and a refused or cancelled login does
// neither. An accepted login does both, even when the name request gives nothing usable: the shown
// name is then empty and not the "Player" used when nobody is signed in.
TEST_P(LoginOutcomes, OnlyASuccessfulSocialLoginIsRemembered) {
  const LoginCase& c = GetParam();
  platform::SocialSandboxSettings changed = settings;
  // Both networks get the same answer, so a row need not say which one it configures; the login
  // type decides which is asked.
  changed.facebook.login = changed.twitter.login = c.choice;
  changed.facebook.nameAnswer = c.nameAnswer;
  Networks(changed);
  // The visit count covers the whole run, so the test compares the difference and not the total.
  const int menuBefore = Visits("Menu");

  login->Login(c.type);
  Settle();

  EXPECT_EQ(Visits("Menu") - menuBefore, c.goesOn ? 1 : 0);
  EXPECT_EQ(Stored(), c.storedType.has_value());
  if (c.storedType) {
    EXPECT_EQ(login->getAuthenticatedType(), *c.storedType);
  }
  EXPECT_EQ(login->isAuthenticated(), c.storedType.has_value());
  EXPECT_EQ(login->GetName(), c.shownName);
  // For the networks the line is the type's name and the outcome, such as "FACEBOOK True". A guest
  // is logged as "GUEST False" even though the game goes on, so that row needs its own text.
  const std::string outcome = LoginHandler::TypeName(static_cast<int>(c.type)) + (c.goesOn ? " True" : " False");
  EXPECT_TRUE(world.HasLog(c.type == LoginType::GUEST ? "GUEST False" : outcome, LogLevel::Error));
  // Nothing is left on screen for the player to dismiss.
  EXPECT_TRUE(engine::Overlay::Get().Shown().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Logins, LoginOutcomes,
    ::testing::Values(
        LoginCase{"Guest", LoginType::GUEST, "accept", "", true, std::nullopt, "Player"},
        LoginCase{"FirstNetworkAccepted", LoginType::FACEBOOK, "accept", "", true, 1, "Sam Rider"},
        LoginCase{"FirstNetworkRefused", LoginType::FACEBOOK, "refuse", "", false, std::nullopt, "Player"},
        LoginCase{"FirstNetworkCancelled", LoginType::FACEBOOK, "cancel", "", false, std::nullopt, "Player"},
        LoginCase{"FirstNetworkNameAnswerWithoutName", LoginType::FACEBOOK, "accept", R"({"id":"7"})", true, 1, ""},
        LoginCase{"FirstNetworkNameAnswerNotJson", LoginType::FACEBOOK, "accept", "<html>", true, 1, ""},
        LoginCase{"SecondNetworkAccepted", LoginType::TWITTER, "accept", "", true, 2, "sam_rides"},
        LoginCase{"SecondNetworkRefused", LoginType::TWITTER, "refuse", "", false, std::nullopt, "Player"},
        LoginCase{"SecondNetworkCancelled", LoginType::TWITTER, "cancel", "", false, std::nullopt, "Player"}),
    [](const auto& info) { return std::string(info.param.name); });

// The user name holds a letter outside ASCII, so the test also shows that it passes unchanged
// through the stored preference, the handler and the log.
TEST_F(SocialTest, TheLoginDialogWaitsForThePlayersAnswer) {
  platform::SocialSandboxSettings changed = settings;
  changed.twitter.login = "ask";
  changed.twitter.userName = "Zoë on two wheels";
  Networks(changed);
  // With "ask" and no window the sandbox accepts for the player; here the test presses instead,
  // before the sandbox's turn comes.
  login->Login(LoginType::TWITTER);
  const auto shown = engine::Overlay::Get().Shown();
  // Has to stop the test on failure, because the lines below index the first item.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "TWITTER");
  EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"ACCEPT", "REFUSE", "CANCEL"}));
  ASSERT_TRUE(engine::Overlay::Get().Press(shown[0].id, "ACCEPT"));
  Settle();
  EXPECT_EQ(StoredName(), "Zoë on two wheels");
  EXPECT_EQ(twitter->GetName(), "Zoë on two wheels");
  EXPECT_TRUE(world.HasLog("Zoë on two wheels", LogLevel::Info));
}

// A device's state and the share dialog mode that a login must leave behind.
struct AppCase {
  const char* name;
  bool appInstalled;
  bool online;
  int shareDialogMode;
};

void PrintTo(const AppCase& c, std::ostream* os) { *os << c.name; }

class FirstNetworkApp : public SocialTest, public ::testing::WithParamInterface<AppCase> {};

// The mode depends only on whether the application is installed. The offline row still expects the
// web dialog, so the switch has to come before the connection check that turns the login down.
TEST_P(FirstNetworkApp, WithoutItsApplicationTheShareDialogGoesToTheWeb) {
  const AppCase& c = GetParam();
  Installed(c.appInstalled);
  Online(c.online);
  login->Login(LoginType::FACEBOOK);
  // Switched at once, before the login is asked (or turned down for want of a connection).
  EXPECT_EQ(platform::FacebookSdk::Get().shareDialogMode(), c.shareDialogMode);
  Settle();
  // Only the connection decides whether the login succeeds; a missing application does not prevent
  // it.
  EXPECT_EQ(Stored(), c.online);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, FirstNetworkApp,
    ::testing::Values(AppCase{"Installed", true, true, platform::FacebookSdk::kShareDialogAutomatic},
                      AppCase{"NotInstalled", false, true, platform::FacebookSdk::kShareDialogWeb},
                      AppCase{"NotInstalledOffline", false, false, platform::FacebookSdk::kShareDialogWeb}),
    [](const auto& info) { return std::string(info.param.name); });

// The attempt ends at a toast before any request reaches the SDK. The login page gets no answer at
// all, so code that waits for an outcome must not count on one here.
TEST_F(SocialTest, WithoutAConnectionTheFirstNetworkOnlySaysSo) {
  Online(false);
  login->Login(LoginType::FACEBOOK);
  Settle();
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Internet Not Available"});
  EXPECT_EQ(Count(platform::FacebookSdk::Get().requests(), "login:public_profile,email,user_friends"), 0);
  // The page is not told: no outcome line, no scene change, nothing stored.
  EXPECT_FALSE(world.HasLog("FACEBOOK False"));
  EXPECT_EQ(Visits("Menu"), 0);
  EXPECT_FALSE(Stored());
}

// The first login makes one login request and one name request. Later ones are answered by the
// session, so neither count may rise, yet each still loads the game's first scene.
TEST_F(SocialTest, AnExistingSessionLogsInWithoutDialogOrNameRequest) {
  const std::string loginRequest = "login:public_profile,email,user_friends";
  login->Login(LoginType::FACEBOOK);
  Settle();
  ASSERT_EQ(StoredName(), "Sam Rider");
  const auto& requests = platform::FacebookSdk::Get().requests();
  ASSERT_EQ(Count(requests, loginRequest), 1);
  ASSERT_EQ(Count(requests, std::string("graph:") + FacebookHandler_Quorvex::kNameQuery), 1);

  // Again in the same run: the session answers, and the name known from earlier stays.
  login->Login(LoginType::FACEBOOK);
  Settle();
  EXPECT_EQ(Count(requests, loginRequest), 1);
  EXPECT_EQ(Count(requests, std::string("graph:") + FacebookHandler_Quorvex::kNameQuery), 1);
  EXPECT_EQ(facebook->userName, "Sam Rider");
  // One visit for each of the two logins: a login answered by the session goes on to the game just
  // like a new one.
  EXPECT_EQ(Visits("Menu"), 2);

  // After a restart the SDK still holds the session; the login asks no name and keeps the stored one.
  Restart();
  const int menuBefore = Visits("Menu");
  login->Login(LoginType::FACEBOOK);
  Settle();
  // Fetched anew, since the restarted SDK begins with an empty list of requests. That is why zero
  // is expected here and not the earlier count of 1.
  const auto& after = platform::FacebookSdk::Get().requests();
  EXPECT_EQ(Count(after, loginRequest), 0);
  EXPECT_EQ(Count(after, std::string("graph:") + FacebookHandler_Quorvex::kNameQuery), 0);
  EXPECT_EQ(Visits("Menu") - menuBefore, 1);
  EXPECT_EQ(StoredName(), "Sam Rider");
  EXPECT_EQ(login->GetName(), "Sam Rider");
}

// The dialog count starts again with each run, so 0 after the restart means that the stored
// session alone was enough. The name and type 2 must still be in place afterwards.
TEST_F(SocialTest, TheSecondNetworksStoredSessionNeedsNoDialogAfterARestart) {
  login->Login(LoginType::TWITTER);
  Settle();
  ASSERT_EQ(platform::TwitterSdk::Get().dialogsShown(), 1);
  Restart();
  login->Login(LoginType::TWITTER);
  Settle();
  EXPECT_EQ(platform::TwitterSdk::Get().dialogsShown(), 0);
  EXPECT_EQ(StoredName(), "sam_rides");
  EXPECT_EQ(login->getAuthenticatedType(), 2);
}

class SignOutOf : public SocialTest, public ::testing::WithParamInterface<LoginType> {};

// Signing out has to clear two places: the game's own keys and the network's session. If the
// session stayed, the next login would go through without asking the player.
TEST_P(SignOutOf, SignOutEndsTheSessionAndDeletesBothKeys) {
  const LoginType type = GetParam();
  login->Login(type);
  Settle();
  ASSERT_TRUE(login->isAuthenticated());
  const auto network =
      type == LoginType::FACEBOOK ? platform::SocialNetwork::Facebook : platform::SocialNetwork::Twitter;
  // Makes sure there is a session to end; otherwise the check after signing out would pass without
  // proving anything.
  ASSERT_TRUE(platform::SocialSandbox::Get().session(network).has_value());

  login->SignOut();
  // Checked with no Settle in between, so both keys must be gone by the time SignOut returns.
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("login_page_authetication_type"));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("player_name"));
  EXPECT_FALSE(login->isAuthenticated());
  EXPECT_EQ(login->GetName(), "Player");
  EXPECT_FALSE(login->getProfilePicture().has_value());
  EXPECT_FALSE(platform::SocialSandbox::Get().session(network).has_value());
  EXPECT_TRUE(world.HasLog("Sign OUt Successfully"));

  // Signed out for good: the next run neither has the keys nor the network's session.
  Restart();
  // A fresh run reads its state from storage, which shows that the removal was saved and not only
  // made in memory.
  EXPECT_FALSE(login->isAuthenticated());
  EXPECT_FALSE(platform::SocialSandbox::Get().session(network).has_value());
}

INSTANTIATE_TEST_SUITE_P(Networks, SignOutOf, ::testing::Values(LoginType::FACEBOOK, LoginType::TWITTER),
                         [](const auto& info) { return LoginHandler::TypeName(static_cast<int>(info.param)); });

// Signs in to both networks so that both tokens exist, then takes them from the sessions file and
// searches the whole log for them.
TEST_F(SocialTest, SessionTokensStayOutOfTheLogAndAreReadableByThePlayerOnly) {
  login->Login(LoginType::FACEBOOK);
  Settle();
  login->Login(LoginType::TWITTER);
  Settle();
  const std::filesystem::path file = world.dataDir() / platform::SocialSandbox::kSessionsFile;
  std::ifstream in(file);
  const nlohmann::json stored = nlohmann::json::parse(in);
  const std::string tokens[] = {stored["facebook"]["token"], stored["twitter"]["token"]};
  for (const std::string& token : tokens) {
    // The length check also rules out an empty token, which would be found in every line and make
    // the search below meaningless.
    ASSERT_EQ(token.size(), 32u);
    for (const engine::LogLine& line : world.logs()) EXPECT_EQ(line.text.find(token), std::string::npos) << line.text;
  }
  // Keeps only the permission bits of the group and of others, and all of them must be off. The
  // owner's own bits are not checked.
  const auto perms = std::filesystem::status(file).permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

// Being signed in depends on the key being present and not on its value, so 7 counts although it
// matches neither network. The stored name is still shown, but there is no picture because no
// network can supply one.
TEST_F(SocialTest, AStoredTypeThatIsNoLoginTypeStillCountsAsSignedIn) {
  engine::PlayerPrefs::SetInt("login_page_authetication_type", 7);
  engine::PlayerPrefs::SetString("player_name", "Old Name");
  EXPECT_TRUE(login->isAuthenticated());
  EXPECT_TRUE(world.HasLog("isAuthenticated:::7"));
  EXPECT_EQ(login->GetName(), "Old Name");
  EXPECT_FALSE(login->getProfilePicture().has_value());
  // Signing out of an unknown type still clears the keys without calling either network.
  login->SignOut();
  EXPECT_FALSE(Stored());
}

}  // namespace
