// The scripted responder tests use in place of the network.

#include "engine/net/scripted_web_backend.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <stdexcept>

#include "web_test_helpers.h"

namespace {

using engine::RequestOptions;
using engine::ScriptedResponse;
using engine::WebRequest;
using engine::WebService;
using namespace net_test;

const std::string kOps = "https://ops.quorvex.test";

class ScriptedWebBackendTest : public ::testing::Test {
 protected:
  LogCapture log_;
  engine::ScriptedWebBackend* backend_ = new engine::ScriptedWebBackend;
  WebService service_{std::unique_ptr<engine::WebBackend>(backend_)};
  ScopedCurrentService current_{&service_};
};

TEST_F(ScriptedWebBackendTest, AnswersFromTheScript) {
  backend_->Respond(kOps + "/config", ScriptedResponse{200, R"({"ads": true})", ""});
  backend_->Respond(kOps + "/time", ScriptedResponse{503, "maintenance", ""});
  backend_->Respond(kOps + "/version", ScriptedResponse{0, "", "Connection reset by peer"});
  backend_->Respond(kOps + "/echo", [](const std::string& url) { return ScriptedResponse{200, url, ""}; });
  backend_->Respond(kOps + "/exact?v=1", ScriptedResponse{200, "exact", ""});
  backend_->Respond(kOps + "/exact", ScriptedResponse{200, "any query", ""});
  backend_->Respond(kOps + "/huge", ScriptedResponse{200, std::string(2048, 'h'), ""});
  backend_->Respond(kOps + "/throws",
                    [](const std::string&) -> ScriptedResponse { throw std::runtime_error("boom"); });

  struct Case {
    std::string url;
    RequestOptions options;
    long code;
    const char* error;
    std::string text;
  };
  const Case cases[] = {
      {kOps + "/config", {}, 200, "", R"({"ads": true})"},
      {kOps + "/config?lang=English", {}, 200, "", R"({"ads": true})"},
      {kOps + "/time", {}, 503, "HTTP 503", "maintenance"},
      {kOps + "/version", {}, 0, "Connection reset by peer", ""},
      {kOps + "/echo?id=7", {}, 200, "", kOps + "/echo?id=7"},
      {kOps + "/exact?v=1", {}, 200, "", "exact"},
      {kOps + "/exact?v=2", {}, 200, "", "any query"},
      {kOps + "/huge", {.maxBodyBytes = 1024}, 200, "body too large (limit 1024 bytes)", ""},
      {kOps + "/throws", {}, 0, "scripted responder failed: boom", ""},
      {kOps + "/nowhere", {}, 0, "Couldn't connect to server (nothing scripted for this URL)", ""},
  };
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (const auto& c : cases) requests.push_back(WebRequest::Get(c.url, c.options));
  ASSERT_TRUE(PollUntilDone(service_, requests));

  std::vector<std::string> asked;
  for (size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(cases[i].url);
    EXPECT_EQ(requests[i]->responseCode(), cases[i].code);
    EXPECT_EQ(requests[i]->error(), cases[i].error);
    EXPECT_EQ(requests[i]->text(), cases[i].text);
    asked.push_back(cases[i].url);
  }
  EXPECT_EQ(backend_->requests(), asked);
}

TEST_F(ScriptedWebBackendTest, AnswersAreDoneAtTheNextPollAndNotBefore) {
  std::atomic<int> answered{0};
  backend_->Respond(kOps + "/a", [&](const std::string&) {
    ++answered;
    return ScriptedResponse{200, "answer", ""};
  });
  auto first = WebRequest::Get(kOps + "/a");
  ASSERT_TRUE(WaitFor([&] { return answered == 1; }));
  // The worker queues a result before it takes up later requests, so once the second request
  // has been answered the first result is surely waiting.
  auto second = WebRequest::Get(kOps + "/a");
  ASSERT_TRUE(WaitFor([&] { return answered == 2; }));
  EXPECT_FALSE(first->isDone());
  EXPECT_FALSE(second->isDone());

  service_.Poll();
  EXPECT_TRUE(first->isDone());
  EXPECT_EQ(first->text(), "answer");

  // No waiting on our side: the next Poll is enough.
  auto third = WebRequest::Get(kOps + "/a");
  service_.Poll();
  EXPECT_TRUE(third->isDone());
  EXPECT_EQ(third->text(), "answer");
}

TEST_F(ScriptedWebBackendTest, DroppedRequestsAreDiscarded) {
  backend_->Respond(kOps + "/config", ScriptedResponse{200, "config", ""});
  std::weak_ptr<WebRequest> dropped = WebRequest::Get(kOps + "/config");
  EXPECT_TRUE(dropped.expired());
  auto kept = WebRequest::Get(kOps + "/config");
  ASSERT_TRUE(PollUntilDone(service_, kept));
  EXPECT_EQ(kept->text(), "config");
  EXPECT_EQ(backend_->requests().size(), 2u);
}

// A limit a caller leaves out, or gives as zero, negative or not a number, must not become "wait
// for ever": every transfer reaches the transport with all of its limits.
TEST_F(ScriptedWebBackendTest, EveryTransferCarriesItsLimits) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    RequestOptions options;
    double total, connect, lowSpeedTime;
    long lowSpeedRate;
  };
  const Case cases[] = {
      {"defaults", {}, 60, 15, 30, 1},
      {"documents' own time-out", {.timeoutSeconds = 10}, 10, 15, 30, 1},
      {"all given",
       {.timeoutSeconds = 5, .connectTimeoutSeconds = 2, .lowSpeedSeconds = 3, .lowSpeedBytesPerSecond = 100},
       5,
       2,
       3,
       100},
      {"zero",
       {.timeoutSeconds = 0, .connectTimeoutSeconds = 0, .lowSpeedSeconds = 0, .lowSpeedBytesPerSecond = 0},
       60,
       15,
       30,
       1},
      {"nonsense",
       {.timeoutSeconds = nan, .connectTimeoutSeconds = -1, .lowSpeedSeconds = nan, .lowSpeedBytesPerSecond = -5},
       60,
       15,
       30,
       1},
  };
  backend_->Respond(kOps + "/config", ScriptedResponse{200, "config", ""});
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (const auto& c : cases) requests.push_back(WebRequest::Get(kOps + "/config", c.options));
  ASSERT_TRUE(PollUntilDone(service_, requests));

  const auto transfers = backend_->transfers();
  ASSERT_EQ(transfers.size(), std::size(cases));
  for (size_t i = 0; i < transfers.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(transfers[i].timeoutSeconds, cases[i].total);
    EXPECT_EQ(transfers[i].connectTimeoutSeconds, cases[i].connect);
    EXPECT_EQ(transfers[i].lowSpeedSeconds, cases[i].lowSpeedTime);
    EXPECT_EQ(transfers[i].lowSpeedBytesPerSecond, cases[i].lowSpeedRate);
  }
}

TEST_F(ScriptedWebBackendTest, ClearForgetsAnswersAndRequests) {
  backend_->Respond(kOps + "/config", ScriptedResponse{200, "config", ""});
  ASSERT_TRUE(PollUntilDone(service_, WebRequest::Get(kOps + "/config")));
  backend_->Clear();
  EXPECT_TRUE(backend_->requests().empty());

  auto r = WebRequest::Get(kOps + "/config");
  ASSERT_TRUE(PollUntilDone(service_, r));
  EXPECT_TRUE(r->isError());
  EXPECT_EQ(r->responseCode(), 0);
}

}  // namespace
