// The first network's adapter: initialisation that follows the SDK, the profile picture (only web
// addresses, a size cap, a real picture or nothing) and the link share.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "accounts/facebook_handler_quorvex.h"
#include "accounts/social_fixture.h"
#include "engine/net/scripted_web_backend.h"
#include "engine/render/image_io.h"

namespace {

using namespace social_testing;
using engine::LogLevel;
using engine::ScriptedResponse;

// A 3 x 2 PNG, as a picture server would send it.
std::string PngBytes(const std::filesystem::path& folder) {
  // The picture goes through a real file because WritePng writes to a path; the bytes are then
  // read back unchanged in binary mode.
  const std::filesystem::path file = folder / "rider.png";
  // Four bytes per pixel, so 3 x 2 pixels need 24, all set to 200.
  std::vector<uint8_t> rgba(3 * 2 * 4, 200);
  EXPECT_TRUE(engine::WritePng(file, 3, 2, rgba));
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Uses a start-up delay of 0.5 s to look at the handler on both sides of the SDK becoming ready:
// before it nothing may be activated, after it exactly one activation is reported.
TEST_F(SocialTest, InitializeWaitsForTheSdkAndReportsTheActivationOnce) {
  platform::SocialSandboxSettings slow = QuickNetworks();
  slow.facebook.latencySeconds = 0.5;
  world.RestartEngine();
  settings = slow;
  Build();
  facebook->Initialize();
  Settle(3);
  // Events raised before the SDK is ready are dropped, as the phone's SDK drops them.
  EXPECT_FALSE(facebook->isInitialized);
  facebook->LogEvent("Menu_Page");
  EXPECT_EQ(platform::FacebookSdk::Get().activations(), 0);
  // 0.6 s is more than the 0.5 s latency, so the SDK's start has finished by the checks below.
  world.StepSeconds(0.6);
  Settle(3);
  EXPECT_TRUE(facebook->isInitialized);
  EXPECT_EQ(platform::FacebookSdk::Get().activations(), 1);
  // Once the SDK is up, a second Initialize reports the activation at once without a new start.
  facebook->Initialize();
  EXPECT_EQ(platform::FacebookSdk::Get().activations(), 2);
  // Two activations but one "init" request: the second Initialize did not start the SDK again.
  EXPECT_EQ(Count(platform::FacebookSdk::Get().requests(), "init"), 1);
}

// One row of the picture table: what the graph and the picture server answer, and what must
// follow. downloadAsked and loaded are separate because a download can be made and still bring no
// usable picture.
struct PictureCase {
  const char* name;
  std::string pictureAnswer;  // raw graph answer; "" builds one around kPictureLink
  std::string graphError;
  ScriptedResponse download;  // what kPictureLink answers
  bool downloadAsked;
  bool loaded;
};

// GoogleTest finds this overload through the argument's type and prints the row's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class ProfilePicture : public SocialTest, public ::testing::WithParamInterface<PictureCase> {};

// Logs in with the scripted answers of one row, then checks four things together: which addresses
// were fetched, what was logged, whether a picture was kept, and that the login itself still
// succeeded.
TEST_P(ProfilePicture, OnlyARealPictureFromAWebAddressIsKept) {
  PictureCase c = GetParam();
  // The rows are built before a test's world exists, so they carry the marker "<png>"; the real
  // bytes need that world's data folder and are filled in here.
  if (c.download.body == "<png>") c.download.body = PngBytes(world.dataDir());
  platform::SocialSandboxSettings changed = settings;
  changed.facebook.pictureAnswer = c.pictureAnswer;
  changed.facebook.graphError = c.graphError;
  Networks(changed);
  world.web()->Respond(kPictureLink, c.download);

  login->Login(LoginType::FACEBOOK);
  Settle();
  // Rows that load a picture leave this wait early. The others run to its limit, so the absence of
  // a picture is judged only after it had time to arrive.
  world.StepUntil([&] { return facebook->PlayerProfilePic != nullptr; }, 30);

  int asked = 0;
  // The comparison adds 1 for a match and 0 otherwise, so asked counts the requests for the
  // picture link.
  for (const std::string& url : world.web()->requests()) asked += url == kPictureLink;
  EXPECT_EQ(asked, c.downloadAsked ? 1 : 0);
  // Nothing else is ever fetched: no other address, and never a file.
  EXPECT_EQ(world.web()->requests().size(), static_cast<size_t>(asked));
  // The address error is expected only when the graph did answer but gave no usable address. A
  // graph error also prevents the download, yet must not be logged as a bad address.
  const bool refused = !c.downloadAsked && c.graphError.empty();
  EXPECT_EQ(world.HasLog("Facebook profile picture answer has no http or https address", LogLevel::Error), refused);
  EXPECT_EQ(facebook->PlayerProfilePic != nullptr, c.loaded);
  EXPECT_EQ(world.HasLog("Facebook Profile Picture Loaded:::3x2"), c.loaded);
  const auto sprite = login->getProfilePicture();
  // Must stop the test on a mismatch, because the sprite is dereferenced below.
  ASSERT_EQ(sprite.has_value(), c.loaded);
  if (c.loaded) {
    EXPECT_EQ(sprite->texture, facebook->PlayerProfilePic);
    EXPECT_EQ(sprite->width, 3);
    EXPECT_EQ(sprite->height, 2);
  }
  // The login completes whatever became of the picture.
  EXPECT_EQ(login->getAuthenticatedType(), 1);
}

const ScriptedResponse kPng{200, "<png>", ""};

// The rows fall into three groups. PngOverHttps is the one that loads. The rows from FileAddress
// to GraphError must not cause a download; UrlOutsideData has an https address, but beside "data"
// instead of inside it, so it does not count. The remaining rows do download and must still end
// without a picture, whether through the content, the status, a lost connection or the size, which
// is one byte over kMaxPictureBytes.
INSTANTIATE_TEST_SUITE_P(
    Answers, ProfilePicture,
    ::testing::Values(PictureCase{"PngOverHttps", "", "", kPng, true, true},
                      PictureCase{"FileAddress", R"({"data":{"url":"file:///etc/passwd"}})", "", kPng, false, false},
                      PictureCase{"PackedAssetAddress", R"({"data":{"url":"jar:file:///game.apk!/assets/a.png"}})", "",
                                  kPng, false, false},
                      PictureCase{"BarePath", R"({"data":{"url":"../../prefs.db"}})", "", kPng, false, false},
                      PictureCase{"UrlOutsideData", R"({"url":"https://ops.test/pictures/rider.png"})", "", kPng, false,
                                  false},
                      PictureCase{"UrlNotText", R"({"data":{"url":42}})", "", kPng, false, false},
                      PictureCase{"NotJson", "<html>oops</html>", "", kPng, false, false},
                      PictureCase{"GraphError", "", "An active access token must be used", kPng, false, false},
                      PictureCase{"NotAPicture", "", "", {200, "hello, not a picture", ""}, true, false},
                      PictureCase{"ServerError", "", "", {404, "missing", ""}, true, false},
                      PictureCase{"LostConnection", "", "", {0, "", "connection reset"}, true, false},
                      PictureCase{"OverTheSizeCap",
                                  "",
                                  "",
                                  {200, std::string(FacebookHandler_Quorvex::kMaxPictureBytes + 1, 'x'), ""},
                                  true,
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// The picture link is given a good answer on purpose: a mistaken request would succeed and show up
// in both checks.
TEST_F(SocialTest, ASecondNetworkLoginHasNoPicture) {
  world.web()->Respond(kPictureLink, ScriptedResponse{200, PngBytes(world.dataDir()), ""});
  login->Login(LoginType::TWITTER);
  Settle();
  EXPECT_TRUE(world.web()->requests().empty());
  EXPECT_FALSE(login->getProfilePicture().has_value());
}

// No second Login is made after the restart, so the picture can come back only through Initialize
// and the session kept from the first run.
TEST_F(SocialTest, ThePictureComesBackAfterARestartWhileTheSessionLasts) {
  const std::string png = PngBytes(world.dataDir());
  world.web()->Respond(kPictureLink, ScriptedResponse{200, png, ""});
  login->Login(LoginType::FACEBOOK);
  Settle();
  // Without a picture in the first run, the check after the restart would say nothing about
  // getting it back.
  ASSERT_NE(facebook->PlayerProfilePic, nullptr);
  Restart();
  world.web()->Respond(kPictureLink, ScriptedResponse{200, png, ""});
  facebook->Initialize();
  Settle();
  EXPECT_NE(facebook->PlayerProfilePic, nullptr);
  EXPECT_TRUE(login->getProfilePicture().has_value());
}

// One row of the share table: why the login was started, how the dialog ends, and what must be
// seen of it. asked tells whether a share request reaches the SDK.
struct ShareCase {
  const char* name;
  FacebookHandler_Quorvex::SignIn purpose;
  const char* share;  // the share dialog's answer
  bool configured;    // the configuration has the link
  bool asked;
  std::vector<std::string> toasts;
  bool failureLogged;
};

void PrintTo(const ShareCase& c, std::ostream* os) { *os << c.name; }

class LinkShare : public SocialTest, public ::testing::WithParamInterface<ShareCase> {};

TEST_P(LinkShare, AShareLoginSharesTheConfiguredLink) {
  const ShareCase& c = GetParam();
  platform::SocialSandboxSettings changed = settings;
  changed.facebook.share = c.share;
  Networks(changed);
  // Without this call the configuration has no link, and that row expects no request, no toast and
  // no error.
  if (c.configured) WithShareLink();

  hub->FacebookLogin(c.purpose);
  Settle();

  EXPECT_EQ(Count(platform::FacebookSdk::Get().requests(), "share:" + kShareLink), c.asked ? 1 : 0);
  // Compares the whole list, so an unexpected extra toast fails the row too.
  EXPECT_EQ(Toasts(), c.toasts);
  EXPECT_EQ(world.HasLog("Facebook share did not go out", LogLevel::Error), c.failureLogged);
  // A share login is no login of the page: nothing is stored and the page is not left.
  EXPECT_FALSE(Stored());
  EXPECT_EQ(Visits("Menu"), 0);
  EXPECT_TRUE(engine::Overlay::Get().Shown().empty());
}

// Cancelled and Failed both log an error, but only Failed shows the player a toast. NoPurpose has
// a configured link and still shares nothing, which shows that the purpose of the login decides.
INSTANTIATE_TEST_SUITE_P(
    Shares, LinkShare,
    ::testing::Values(
        ShareCase{"Posted", FacebookHandler_Quorvex::SignIn::SHARE, "posted", true, true, {}, false},
        ShareCase{"PopupPosted", FacebookHandler_Quorvex::SignIn::SHAREPOPUP, "ask", true, true, {}, false},
        ShareCase{"Cancelled", FacebookHandler_Quorvex::SignIn::SHARE, "cancel", true, true, {}, true},
        ShareCase{"Failed",
                  FacebookHandler_Quorvex::SignIn::SHARE,
                  "fail",
                  true,
                  true,
                  {"The link could not be shared"},
                  true},
        ShareCase{"WithoutConfiguration", FacebookHandler_Quorvex::SignIn::SHARE, "posted", false, false, {}, false},
        ShareCase{"NoPurpose", FacebookHandler_Quorvex::SignIn::NONE, "posted", true, false, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
