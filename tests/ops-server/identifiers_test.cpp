// Names taken from requests: which are accepted, and that nothing outside the served folders and
// documents can be reached through them.

#include "ops-server/names.h"
#include "ops_server_fixture.h"

namespace {

using ops_testing::OpsServerTest;

// Checks the names that requests carry, first by calling the two name checks directly and then by
// sending hostile paths to a running server. The direct tests need no server. The last test plants
// marker files in the data folder, just outside what is served, and looks for their text in every
// answer.
TEST(OpsServerNames, ApplicationIdentifiers) {
  struct Case {
    std::string text;
    bool accepted;
  };
  // The last two rows sit on either side of the length limit: 2 + 126 = 128 characters pass, 2 +
  // 127 = 129 do not.
  const std::vector<Case> cases = {
      {"com.quorvex.highwaythrottle", true},
      {"com.Quorvex.Game_2", true},
      {"a.b", true},
      {"com", false},  // one segment
      {"", false},
      {"com..quorvex", false},
      {".com.quorvex", false},
      {"com.quorvex.", false},
      {"com.2quorvex", false},  // a segment starts with a letter
      {"com._quorvex", false},
      {"../x", false},
      {"com.quorvex/../../etc", false},
      {"com.quorvex%2Fx", false},
      {"com.quor vex", false},
      {"com.quorvex.\xc3\xa9", false},
      {"a." + std::string(126, 'b'), true},  // 128 characters
      {"a." + std::string(127, 'b'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(ops::IsApplicationIdentifier(c.text), c.accepted) << c.text;
}

TEST(OpsServerNames, ResourceNames) {
  EXPECT_TRUE(ops::IsResourceName("house_ad_landscape"));
  EXPECT_TRUE(ops::IsResourceName("poster-2"));
  // Stricter than application identifiers: capitals and dots are refused here, and 65 characters
  // are too many.
  for (const std::string& bad :
       std::vector<std::string>{"", "..", "../admin-token", "a/b", "House", "a.b", std::string(65, 'a')}) {
    EXPECT_FALSE(ops::IsResourceName(bad)) << bad;
  }
}

TEST_F(OpsServerTest, NamesThatStepOutsideAreRefused) {
  // A file beside the served folders that must never be answered.
  std::ofstream(data_ / "secret.jpg") << "SECRET";
  // The .html marker is the target of the /exit paths, as the .jpg is of the /ads paths.
  std::ofstream(data_ / "secret.html") << "SECRET";
  struct Case {
    std::string path;
    int status;
  };
  // The two statuses are told apart on purpose. "/config/../base.json" has ".." where the
  // identifier belongs and gets 400, while "/exit/unknown.html" has a well-formed name with
  // nothing behind it and gets 404. %2F is an encoded slash.
  const std::vector<Case> cases = {
      {"/gamedownload/installcount.php?gamesid=../x", 400},
      {"/gamedownload/installcount.php?gamesid=com.quorvex.a%27%3B%20DROP%20TABLE%20installs", 400},
      {"/gamedownload/installcount.php", 400},
      {"/config/../base.json", 400},
      {"/config/..%2Fdocuments/base.json", 404},
      {"/config/com.quorvex.a%2F..%2F..%2Fx/base.json", 404},
      {"/ads/../secret.jpg", 404},
      {"/ads/..secret.jpg", 400},
      {"/ads/..%2Fsecret.jpg", 404},
      {"/exit/../secret.html", 404},
      {"/exit/..%2Fsecret.html", 404},
      {"/exit/unknown.html", 404},
      {"/ads/house_ad_LANDSCAPE.jpg", 400},
  };
  auto client = Client();
  for (const Case& c : cases) {
    const auto result = client.Get(c.path);
    ASSERT_TRUE(result) << c.path;
    EXPECT_EQ(result->status, c.status) << c.path;
    // The body is checked besides the status, so an error answer that carried the file's text
    // would fail as well.
    EXPECT_EQ(result->body.find("SECRET"), std::string::npos) << c.path;
  }
  // The refused install names counted nothing.
  const auto stats = nlohmann::json::parse(client.Get("/stats")->body);
  EXPECT_EQ(stats["installs"], nlohmann::json::object());
}

}  // namespace
