// Replacing the documents: who may, what is refused, and what the game gets afterwards.

#include <sys/stat.h>

#include "framework/server_data_records.h"
#include "ops_server_fixture.h"

namespace {

using ops_testing::OpsServerTest;

const char* const kPerGame = "/config/com.quorvex.highwaythrottle/base.json";

TEST_F(OpsServerTest, PutAndAdminNeedTheToken) {
  struct Case {
    const char* name;
    httplib::Headers headers;
    int status;
  };
  const std::vector<Case> cases = {
      {"no credentials", {}, 401},
      {"another scheme", {{"Authorization", "Basic " + Token()}}, 401},
      {"empty bearer", {{"Authorization", "Bearer "}}, 401},
      {"wrong token", {{"Authorization", "Bearer not-the-token-at-all"}}, 403},
      {"token with a character more", {{"Authorization", "Bearer " + Token() + "x"}}, 403},
  };
  auto client = Client();
  const std::string before = client.Get(kPerGame)->body;
  for (const Case& c : cases) {
    const auto put = client.Put(kPerGame, c.headers, "{}", "application/json");
    ASSERT_TRUE(put) << c.name;
    EXPECT_EQ(put->status, c.status) << c.name;
    const auto fault =
        client.Post("/admin/fault", c.headers, R"({"endpoint":"time","fault":"500"})", "application/json");
    ASSERT_TRUE(fault) << c.name;
    EXPECT_EQ(fault->status, c.status) << c.name;
  }
  EXPECT_EQ(client.Get(kPerGame)->body, before);
  EXPECT_EQ(client.Get("/time.php")->status, 200);
}

TEST_F(OpsServerTest, AdminTokenIsPrivateAndNeverLogged) {
  struct stat info {};
  ASSERT_EQ(stat((data_ / "admin-token").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600);
  EXPECT_GE(Token().size(), 32u);

  auto client = Client();
  ASSERT_EQ(client.Put(kPerGame, Admin(), "{}", "application/json")->status, 200);
  ASSERT_EQ(client.Put(kPerGame, {{"Authorization", "Bearer wrong-token-guess"}}, "{}", "application/json")->status,
            403);
  for (const auto& line : Logs()) {
    EXPECT_EQ(line.find(Token()), std::string::npos) << line;
    EXPECT_EQ(line.find("wrong-token-guess"), std::string::npos) << line;
  }

  // The same token across restarts, and a given token file instead of the made one.
  const std::string token = Token();
  StartServer();
  EXPECT_EQ(Token(), token);
  EXPECT_EQ(Client().Put(kPerGame, Admin(), "{}", "application/json")->status, 200);
  const auto given = data_ / "given-token";
  std::ofstream(given) << "  a-token-of-our-own-choosing\n";
  ops::ServerOptions options;
  options.adminTokenFile = given;
  StartServer(options);
  EXPECT_EQ(Client().Put(kPerGame, Admin(), "{}", "application/json")->status, 403);
  EXPECT_EQ(Client()
                .Put(kPerGame, {{"Authorization", "Bearer a-token-of-our-own-choosing"}}, "{}", "application/json")
                ->status,
            200);
}

TEST_F(OpsServerTest, InvalidDocumentsAreRefusedWithTheKeysAtFault) {
  struct Case {
    const char* path;
    std::string body;
    std::vector<std::string> faults;
  };
  const std::vector<Case> cases = {
      {kPerGame, R"({"MenuAds": [0, 12], "AdsDelay": {"AdToAdDelay": "30"}})", {"MenuAds[1]", "AdsDelay.AdToAdDelay"}},
      {kPerGame, "not json", {"(not JSON)"}},
      {"/config/common.json", R"({"MenuAd": {"QuorvexAd": {"PackageName": 5}}})", {"MenuAd.QuorvexAd.PackageName"}},
      {"/config/common.json", "[]", {"(not an object)"}},
  };
  auto client = Client();
  for (const Case& c : cases) {
    const std::string before = client.Get(c.path)->body;
    const auto put = client.Put(c.path, Admin(), c.body, "application/json");
    ASSERT_TRUE(put) << c.body;
    EXPECT_EQ(put->status, 400) << c.body;
    EXPECT_EQ(nlohmann::json::parse(put->body)["faults"], c.faults) << put->body;
    EXPECT_EQ(client.Get(c.path)->body, before) << c.body;
  }
  // A game identifier that is no identifier, even with the token and a sound document.
  EXPECT_EQ(client.Put("/config/..x/base.json", Admin(), "{}", "application/json")->status, 400);
}

TEST_F(OpsServerTest, ValidDocumentReplacesTheAnswerAndOutlivesARestart) {
  const std::string perGame = R"({"MenuAds": [2], "AdsDelay": {"AdToAdDelay": 12.5}, "Extra": true})";
  const std::string shared = R"({"MoreGames": "Quorvex Games"})";
  const char* const newGame = "/config/com.quorvex.dunerally/base.json";
  auto client = Client();
  ASSERT_EQ(client.Get(newGame)->status, 404);
  ASSERT_EQ(client.Put(kPerGame, Admin(), perGame, "application/json")->status, 200);
  ASSERT_EQ(client.Put("/config/common.json", Admin(), shared, "application/json")->status, 200);
  ASSERT_EQ(client.Put(newGame, Admin(), "{}", "application/json")->status, 200);

  for (int run = 0; run < 2; ++run) {
    auto reader = Client();
    EXPECT_EQ(reader.Get(kPerGame)->body, perGame) << "run " << run;
    EXPECT_EQ(reader.Get("/config/common.json")->body, shared) << "run " << run;
    EXPECT_EQ(reader.Get(newGame)->status, 200) << "run " << run;
    StartServer();
  }
}

TEST_F(OpsServerTest, StoredDocumentThatNoLongerReadsIsLeftAloneAndLogged) {
  const auto file = data_ / "documents" / "base" / "com.quorvex.dunerally.json";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << R"({"RatePopUp": {"levelNumbers": "3"}})";
  StartServer();
  EXPECT_EQ(Client().Get("/config/com.quorvex.dunerally/base.json")->status, 404);
  EXPECT_TRUE(Logged("com.quorvex.dunerally.json is left unused, keys at fault: RatePopUp.levelNumbers"));
  EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(OpsServerTest, OversizedUploadIsRefused) {
  auto client = Client();
  const std::string before = client.Get("/config/common.json")->body;
  const std::string huge = R"({"MoreGames": ")" + std::string(2 * 1024 * 1024, 'a') + R"("})";
  const auto put = client.Put("/config/common.json", Admin(), huge, "application/json");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->status, 413);
  EXPECT_EQ(client.Get("/config/common.json")->body, before);
}

}  // namespace
