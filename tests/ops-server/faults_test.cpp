// Each fault as a client of the game's endpoints meets it, set from the command line or by the
// admin endpoint, and cleared again.

#include "ops-server/faults.h"

#include "framework/server_data_records.h"
#include "ops_server_fixture.h"

namespace {

using ops::Endpoint;
using ops::Fault;
using ops_testing::OpsServerTest;

// Checks the fault switches in two steps: the text form of a fault is parsed and printed back,
// then a running server is given faults and asked for its pages over loopback. A fault belongs to
// one endpoint and is set either by a POST to /admin/fault while the server runs or through
// ServerOptions before it starts; /stats shows the ones in force. The server keeps a fault until
// it is replaced or set to "none", so the order of SetFault calls and requests within a test
// matters.
TEST(OpsServerFaults, FaultTexts) {
  struct Case {
    std::string text;
    std::optional<Fault> fault;
  };
  // An oversize fault carries its size in bytes while the text counts in units of 1 << 20:
  // "oversize:3" becomes 3145728, and plain "oversize" becomes 67108864.
  const std::vector<Case> cases = {
      {"none", Fault{}},
      {"down", Fault{Fault::Kind::Down}},
      {"500", Fault{Fault::Kind::Status500}},
      {"slow:12", Fault{Fault::Kind::Slow, 12}},
      {"slow:0.25", Fault{Fault::Kind::Slow, 0.25}},
      {"garbage", Fault{Fault::Kind::Garbage}},
      {"oversize", Fault{Fault::Kind::Oversize, 0, 64u << 20}},
      {"oversize:3", Fault{Fault::Kind::Oversize, 0, 3u << 20}},
      {"truncated", Fault{Fault::Kind::Truncated}},
      {"slow", std::nullopt},
      {"slow:", std::nullopt},
      {"slow:-1", std::nullopt},
      {"slow:1e9", std::nullopt},
      {"slow:nan", std::nullopt},
      {"oversize:0", std::nullopt},
      {"oversize:1.5", std::nullopt},
      {"down:1", std::nullopt},
      {"404", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ops::ParseFault(c.text), c.fault) << c.text;
    if (c.fault) {
      // Printing a fault and parsing the result must give the same fault, whatever spelling
      // FaultText picks. Refused texts have no fault to print, so they skip this.
      EXPECT_EQ(ops::ParseFault(ops::FaultText(*c.fault)), c.fault) << c.text;
    }
  }
}

class OpsServerFaultTest : public OpsServerTest {
 protected:
  // Uses a connection of its own and the admin token from the data folder. A failed ASSERT here
  // leaves only this helper; the calling test carries on.
  void SetFault(const std::string& endpoint, const std::string& fault) {
    auto client = Client();
    const auto result = client.Post(
        "/admin/fault", Admin(), nlohmann::json{{"endpoint", endpoint}, {"fault", fault}}.dump(), "application/json");
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200) << result->body;
  }
};

TEST_F(OpsServerFaultTest, EachKindReachesTheClientAsIntended) {
  auto client = Client();

  SetFault("time", "down");
  const auto down = client.Get("/time.php");
  EXPECT_FALSE(down);
  // Read, not Connection, is the error expected here: the server accepts the connection and then
  // drops it without a response.
  EXPECT_EQ(down.error(), httplib::Error::Read);

  SetFault("time", "500");
  EXPECT_EQ(client.Get("/time.php")->status, 500);

  SetFault("common", "garbage");
  const auto garbage = client.Get("/config/common.json");
  ASSERT_TRUE(garbage);
  EXPECT_EQ(garbage->status, 200);
  // The status is 200, so only parsing the body can reveal this fault.
  std::vector<std::string> faults;
  EXPECT_FALSE(framework::ParseCommonData(garbage->body, faults));

  SetFault("ads", "truncated");
  const auto truncated = client.Get("/ads/house_ad_landscape.jpg");
  EXPECT_FALSE(truncated);
  // A body that breaks off makes httplib return an error with no response, so the client never
  // mistakes the short picture for a whole one.
  EXPECT_EQ(truncated.error(), httplib::Error::Read);

  // The full default size, counted as it streams rather than kept.
  SetFault("base", "oversize");
  std::size_t received = 0;
  std::string declared;
  // Both callbacks must return true or httplib cancels the download. The first sees the headers
  // before any body arrives, the second adds up the pieces; checking both sums catches a server
  // that declares the full size but sends less.
  const auto oversize = client.Get(
      "/config/com.quorvex.highwaythrottle/base.json",
      [&](const httplib::Response& response) {
        declared = response.get_header_value("Content-Length");
        return true;
      },
      [&](const char*, std::size_t length) {
        received += length;
        return true;
      });
  ASSERT_TRUE(oversize);
  EXPECT_EQ(oversize->status, 200);
  EXPECT_EQ(declared, std::to_string(64u << 20));
  EXPECT_EQ(received, 64u << 20);

  // Slow: a client that waits less than the delay gives up; the answer itself is the normal one.
  SetFault("probe", "slow:60");
  auto impatient = Client();
  // The arguments are seconds and microseconds, so this client gives up after 0.2 s. It is a
  // separate client so that the shared one keeps its 10 s limit.
  impatient.set_read_timeout(0, 200'000);
  const auto slow = impatient.Get("/generate_204");
  EXPECT_FALSE(slow);
  EXPECT_EQ(slow.error(), httplib::Error::Read);
  SetFault("probe", "slow:0.05");
  EXPECT_EQ(client.Get("/generate_204")->status, 204);

  // Faults stay on their own endpoint, and "none" clears them.
  EXPECT_EQ(client.Get("/exit/landscape.html")->status, 200);
  // These are the five endpoints given a fault above; leaving one out would make the empty
  // "faults" check at the end fail.
  for (const auto& endpoint : {"time", "common", "ads", "base", "probe"}) SetFault(endpoint, "none");
  auto healthy = Client();
  EXPECT_EQ(healthy.Get("/time.php")->status, 200);
  std::vector<std::string> none;
  EXPECT_TRUE(framework::ParseCommonData(healthy.Get("/config/common.json")->body, none));
  EXPECT_EQ(healthy.Get("/ads/house_ad_landscape.jpg")->status, 200);
  // A cleared fault must vanish from the list, not stay in it as "none".
  EXPECT_EQ(nlohmann::json::parse(healthy.Get("/stats")->body)["faults"], nlohmann::json::object());
}

TEST_F(OpsServerFaultTest, CommandLineFaultsHoldFromTheStart) {
  ops::ServerOptions options;
  options.faults = {{Endpoint::InstallCount, Fault{Fault::Kind::Status500}},
                    {Endpoint::Exit, Fault{Fault::Kind::Down}}};
  // Replaces the server that SetUp started. StartServer overwrites the port and data folder but
  // keeps the faults given here.
  StartServer(options);
  auto client = Client();
  EXPECT_EQ(client.Get("/gamedownload/installcount.php?gamesid=com.quorvex.highwaythrottle")->status, 500);
  EXPECT_FALSE(client.Get("/exit/portrait.html"));
  auto other = Client();
  const auto stats = nlohmann::json::parse(other.Get("/stats")->body);
  EXPECT_EQ(stats["installs"], nlohmann::json::object());  // a 500 counts nothing
  // The outer parentheses are needed because the preprocessor would otherwise split the macro's
  // arguments at the commas inside the braces.
  EXPECT_EQ(stats["faults"], (nlohmann::json{{"exit", "down"}, {"installcount", "500"}}));
  EXPECT_TRUE(Logged("GET /exit/portrait.html"));
}

TEST_F(OpsServerFaultTest, AdminEndpointRefusesUnknownFaults) {
  auto client = Client();
  // Each body fails differently: an endpoint that takes no fault, a delay left out, no "fault"
  // member, an array instead of an object, and text that is not JSON.
  for (const std::string& body :
       std::vector<std::string>{R"({"endpoint":"stats","fault":"500"})", R"({"endpoint":"time","fault":"slow"})",
                                R"({"endpoint":"time"})", "[]", "garbage"}) {
    const auto result = client.Post("/admin/fault", Admin(), body, "application/json");
    ASSERT_TRUE(result) << body;
    EXPECT_EQ(result->status, 400) << body;
  }
  // Two of the refused bodies named "time", so a normal answer shows that neither took effect.
  EXPECT_EQ(client.Get("/time.php")->status, 200);
}

}  // namespace
