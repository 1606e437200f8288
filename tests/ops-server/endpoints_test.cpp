// What the game gets from each endpoint of a freshly started server.

#include <ctime>
#include <regex>
#include <span>

#include "engine/render/image_io.h"
#include "framework/server_data_records.h"
#include "ops-server/publisher_games.h"
#include "ops_server_fixture.h"

namespace {

using framework::ADS;
using ops_testing::OpsServerTest;

TEST_F(OpsServerTest, ProbeAnswers204WithNoBody) {
  auto client = Client();
  const auto result = client.Get("/generate_204");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 204);
  EXPECT_TRUE(result->body.empty());
}

TEST_F(OpsServerTest, TimeIsTheLocalClockInTheGamesFormat) {
  auto client = Client();
  const std::time_t before = std::time(nullptr);
  const auto result = client.Get("/time.php");
  const std::time_t after = std::time(nullptr);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  EXPECT_EQ(result->get_header_value("Content-Type"), "text/plain");
  std::smatch parts;
  ASSERT_TRUE(
      std::regex_match(result->body, parts, std::regex(R"((\d{1,2})-(\d{1,2})-(\d{4})#(\d{2}):(\d{2}):(\d{2}))")))
      << result->body;
  std::tm answered{};
  answered.tm_mday = std::stoi(parts[1]);
  answered.tm_mon = std::stoi(parts[2]) - 1;
  answered.tm_year = std::stoi(parts[3]) - 1900;
  answered.tm_hour = std::stoi(parts[4]);
  answered.tm_min = std::stoi(parts[5]);
  answered.tm_sec = std::stoi(parts[6]);
  answered.tm_isdst = -1;
  const std::time_t at = std::mktime(&answered);  // read back as local time: no zone shift
  EXPECT_GE(at, before - 1);
  EXPECT_LE(at, after + 1);
}

TEST_F(OpsServerTest, StartingSharedDocumentReadsAndPointsAtTheServer) {
  auto client = Client();
  const auto result = client.Get("/config/common.json");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  std::vector<std::string> faults;
  const auto common = framework::ParseCommonData(result->body, faults);
  ASSERT_TRUE(common) << result->body;
  const std::string picture = *common->MenuAd.QuorvexAd.Landscape_Link;
  ASSERT_EQ(picture.rfind(server_->baseUrl() + "/", 0), 0u) << picture;
  EXPECT_EQ(common->MenuAd.QuorvexAd.PackageName, ops::kAdvertisedGame);

  // The addresses it names are served.
  const auto image = client.Get(picture.substr(server_->baseUrl().size()));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->status, 200);
  const std::string exitPage = *common->ExitPage.Landscape_Link;
  const auto page = client.Get(exitPage.substr(server_->baseUrl().size()));
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
}

TEST_F(OpsServerTest, ServedGamesDocumentPutsTheHouseAdFirstAndOtherGamesHaveNone) {
  auto client = Client();
  const auto result = client.Get("/config/com.quorvex.highwaythrottle/base.json");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->status, 200);
  std::vector<std::string> faults;
  const auto base = framework::ParseBaseData(result->body, faults);
  ASSERT_TRUE(base) << result->body;
  EXPECT_EQ(base->MenuAds, (std::vector<ADS>{ADS::QUORVEX, ADS::ADMOB}));
  EXPECT_EQ(base->InterstitialAds, (std::vector<ADS>{ADS::VUNGLE, ADS::ENGINEADS, ADS::ADMOB}));

  for (const auto& link : {base->Share.FacebookShare, base->Share.WhatsAppShare, base->Share.TwitterShare}) {
    ASSERT_TRUE(link && link->starts_with(server_->baseUrl()));
    const auto page = client.Get(link->substr(server_->baseUrl().size()));
    ASSERT_TRUE(page) << *link;
    EXPECT_EQ(page->status, 200) << *link;
  }

  const auto other = client.Get("/config/com.quorvex.citydrift/base.json");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->status, 404);
}

TEST_F(OpsServerTest, HouseAdPicturesAreJpegsInBothOrientations) {
  auto client = Client();
  struct Case {
    const char* path;
    int width, height;
  };
  for (const Case& c :
       {Case{"/ads/house_ad_landscape.jpg", 1200, 744}, Case{"/ads/house_ad_portrait.jpg", 676, 1200}}) {
    const auto result = client.Get(c.path);
    ASSERT_TRUE(result) << c.path;
    EXPECT_EQ(result->status, 200) << c.path;
    EXPECT_EQ(result->get_header_value("Content-Type"), "image/jpeg");
    const auto* bytes = reinterpret_cast<const uint8_t*>(result->body.data());
    const auto picture = engine::DecodeImage(std::span(bytes, result->body.size()), c.path);
    ASSERT_NE(picture, nullptr) << c.path << " does not decode";
    const int width = picture->width(), height = picture->height();
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    // A poster, not a flat fill: the top (night sky) is darker than the sun above the horizon. The
    // texture's rows run bottom to top.
    const auto brightness = [&](int x, int y) {
      const uint8_t* p = picture->pixels().data() + (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
      return p[0] + p[1] + p[2];
    };
    EXPECT_LT(brightness(width / 10, 2), brightness(width / 2, height / 2)) << c.path;
  }
}

TEST_F(OpsServerTest, ExitPagesCarryTheTitleLinesAndFourButtons) {
  auto client = Client();
  for (const char* path : {"/exit/landscape.html", "/exit/portrait.html"}) {
    const auto result = client.Get(path);
    ASSERT_TRUE(result) << path;
    EXPECT_EQ(result->status, 200);
    const std::string& html = result->body;
    EXPECT_NE(html.find("<title>Leaving already?</title>"), std::string::npos) << path;
    EXPECT_NE(html.find("<p>Thanks for riding Highway Throttle!</p>"), std::string::npos) << path;
    std::vector<std::string> actions;
    const std::regex action(R"(data-action="([^"]*)\")");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), action); it != std::sregex_iterator(); ++it) {
      actions.push_back((*it)[1]);
    }
    std::sort(actions.begin(), actions.end());
    EXPECT_EQ(actions, (std::vector<std::string>{"close", "com.quorvex.citydrift", "no", "rateit"})) << path;
  }
}

TEST_F(OpsServerTest, StatsCountInstallsPerGameAndRequestsPerEndpoint) {
  auto client = Client();
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(client.Get("/gamedownload/installcount.php?gamesid=com.quorvex.highwaythrottle")->status, 200);
  }
  ASSERT_EQ(client.Get("/gamedownload/installcount.php?gamesid=com.quorvex.citydrift")->status, 200);
  ASSERT_EQ(client.Get("/time.php")->status, 200);
  ASSERT_EQ(client.Get("/generate_204")->status, 204);

  const auto result = client.Get("/stats");
  ASSERT_TRUE(result);
  const auto stats = nlohmann::json::parse(result->body);
  EXPECT_EQ(stats["installs"], (nlohmann::json{{"com.quorvex.citydrift", 1}, {"com.quorvex.highwaythrottle", 3}}));
  EXPECT_EQ(stats["requests"]["installcount"], 4);
  EXPECT_EQ(stats["requests"]["time"], 1);
  EXPECT_EQ(stats["requests"]["probe"], 1);
  EXPECT_EQ(stats["requests"]["stats"], 1);
}

TEST_F(OpsServerTest, EachRequestIsLoggedWithoutItsQuery) {
  auto client = Client();
  client.set_keep_alive(true);
  ASSERT_TRUE(client.Get("/gamedownload/installcount.php?gamesid=com.quorvex.highwaythrottle"));
  // A request's line is written after its answer, before the next request on its connection is read.
  ASSERT_TRUE(client.Get("/generate_204"));
  const auto logs = Logs();
  const auto line = std::find_if(logs.begin(), logs.end(), [](const std::string& l) {
    return l.starts_with("GET /gamedownload/installcount.php");
  });
  ASSERT_NE(line, logs.end());
  EXPECT_TRUE(std::regex_match(*line, std::regex(R"(GET /gamedownload/installcount\.php 200 [0-9.]+ ms)"))) << *line;
}

}  // namespace
