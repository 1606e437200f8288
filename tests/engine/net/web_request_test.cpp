// Web requests over the real transport against a loopback server.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>

#include "engine/net/web_request.h"
#include "engine/net/web_service.h"
#include "web_test_helpers.h"
#include "support/loopback_server.h"
#include "support/test_world.h"

namespace {

using engine::RequestOptions;
using engine::WebRequest;
using engine::WebService;
using namespace std::chrono_literals;
using namespace net_test;

constexpr size_t kEndlessLimit = 64u << 20;

class WebRequestTest : public ::testing::Test {
 protected:
  WebRequestTest() {
    auto& s = server_.server();
    s.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello, rider", "text/plain");
    });
    s.Get("/agent", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("User-Agent"), "text/plain");
    });
    s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    s.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("try later", "text/plain");
    });
    s.Get("/redirect", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    s.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/hostname");
    });
    s.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      slowStarted_ = true;
      server_.Sleep(1500ms);
      res.set_content("late", "text/plain");
    });
    s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(64 * 1024, 'b'), "text/plain");
    });
    // No length announced: only counting the bytes as they come can stop this one.
    s.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
        static const std::string chunk(16 * 1024, 'e');
        if (offset >= kEndlessLimit) {
          sink.done();
          return true;
        }
        return sink.write(chunk.data(), chunk.size());
      });
    });
    s.Get("/gate", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(gateMutex_);
      gateChanged_.wait_for(lock, 5s, [this] { return gateOpen_; });
      res.set_content("through", "text/plain");
    });
  }

  ~WebRequestTest() override {
    OpenGate();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  void OpenGate() {
    {
      std::lock_guard lock(gateMutex_);
      gateOpen_ = true;
    }
    gateChanged_.notify_all();
  }

  static std::string RefusedUrl() {
    return "http://127.0.0.1:" + std::to_string(testing_support::LoopbackServer::FreePort()) + "/";
  }

  std::mutex gateMutex_;
  std::condition_variable gateChanged_;
  bool gateOpen_ = false;
  std::atomic<bool> slowStarted_{false};
  LogCapture log_;
  testing_support::LoopbackServer server_;
  std::filesystem::path dir_ = testing_support::MakeTempDir("ht-net");
  WebService service_{nullptr, dir_ / "assets"};
  ScopedCurrentService current_{&service_};
};

TEST_F(WebRequestTest, AnswersCarryStatusBodyAndHttpErrors) {
  struct Case {
    const char* path;
    long code;
    const char* error;
    const char* text;
  };
  const Case cases[] = {
      {"/hello", 200, "", "hello, rider"},
      {"/agent", 200, "", "HighwayThrottle/1.0.0"},
      {"/redirect", 200, "", "hello, rider"},
      {"/missing", 404, "HTTP 404", "no such page"},
      {"/broken", 500, "HTTP 500", "try later"},
  };
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (const auto& c : cases) requests.push_back(WebRequest::Get(server_.url(c.path)));
  ASSERT_TRUE(PollUntilDone(service_, requests));

  for (size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(cases[i].path);
    const auto& r = *requests[i];
    EXPECT_EQ(r.url(), server_.url(cases[i].path));
    EXPECT_EQ(r.responseCode(), cases[i].code);
    EXPECT_EQ(r.error(), cases[i].error);
    EXPECT_EQ(r.isError(), r.responseCode() >= 400);
    EXPECT_EQ(r.text(), cases[i].text);
  }
}

TEST_F(WebRequestTest, TransportFailuresEndInAnErrorWithoutText) {
  struct Case {
    const char* name;
    std::string url;
    RequestOptions options;
    const char* errorPart;
  };
  const Case cases[] = {
      {"refused", RefusedUrl(), {}, "connect"},
      {"time-out", server_.url("/slow"), {.timeoutSeconds = 0.2}, "timed out"},
      {"declared body over the cap", server_.url("/big"), {.maxBodyBytes = 1024}, "body too large"},
      {"streamed body over the cap", server_.url("/endless"), {.maxBodyBytes = 1u << 20}, "body too large"},
      {"redirect loop", server_.url("/loop"), {}, "redirects"},
      {"redirect off the web", server_.url("/to-file"), {}, "\"file\" not supported"},
  };
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (const auto& c : cases) requests.push_back(WebRequest::Get(c.url, c.options));
  ASSERT_TRUE(PollUntilDone(service_, requests));

  for (size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    const auto& r = *requests[i];
    EXPECT_TRUE(r.isError());
    EXPECT_NE(r.error().find(cases[i].errorPart), std::string::npos) << r.error();
    EXPECT_EQ(r.text(), "");
  }
}

TEST_F(WebRequestTest, SlowTransferDoesNotHoldUpOthers) {
  auto held = WebRequest::Get(server_.url("/gate"));
  auto quick = WebRequest::Get(server_.url("/hello"));
  ASSERT_TRUE(PollUntilDone(service_, quick));
  EXPECT_EQ(quick->text(), "hello, rider");
  EXPECT_FALSE(held->isDone());

  OpenGate();
  ASSERT_TRUE(PollUntilDone(service_, held));
  EXPECT_EQ(held->text(), "through");
}

TEST_F(WebRequestTest, FinishedDownloadIsNotDoneBeforePoll) {
  const auto file = dir_ / "greeting.txt";
  auto request = WebRequest::Download(server_.url("/hello"), file);
  // The file is renamed into place by the worker, so its presence proves the transfer ended.
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(file); }));
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(request->isDone());

  ASSERT_TRUE(PollUntilDone(service_, request));
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->responseCode(), 200);
  EXPECT_EQ(request->text(), "");
}

TEST_F(WebRequestTest, DownloadReplacesTheFileOnlyWhenItFullyArrives) {
  struct Case {
    const char* name;
    std::string url;
    RequestOptions options;
    const char* error;
    const char* content;
  };
  const Case cases[] = {
      {"success", server_.url("/hello"), {}, "", "hello, rider"},
      {"HTTP error", server_.url("/missing"), {}, "HTTP 404", "old save"},
      {"over the cap", server_.url("/endless"), {.maxBodyBytes = 1u << 20}, "body too large", "old save"},
      {"refused", RefusedUrl(), {}, "connect", "old save"},
  };
  std::vector<std::filesystem::path> files;
  std::vector<std::shared_ptr<WebRequest>> requests;
  for (const auto& c : cases) {
    files.push_back(dir_ / (std::string(c.name) + ".txt"));
    WriteFile(files.back(), "old save");
    requests.push_back(WebRequest::Download(c.url, files.back(), c.options));
  }
  ASSERT_TRUE(PollUntilDone(service_, requests));

  for (size_t i = 0; i < requests.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_NE(requests[i]->error().find(cases[i].error), std::string::npos) << requests[i]->error();
    EXPECT_EQ(requests[i]->isError(), *cases[i].error != '\0');
    EXPECT_EQ(requests[i]->text(), "");
    EXPECT_EQ(ReadFile(files[i]), cases[i].content);
    EXPECT_FALSE(std::filesystem::exists(PartFile(files[i])));
  }
}

TEST_F(WebRequestTest, DownloadIntoMissingFolderFails) {
  auto request = WebRequest::Download(server_.url("/hello"), dir_ / "no-such-folder" / "file.txt");
  ASSERT_TRUE(PollUntilDone(service_, request));
  EXPECT_NE(request->error().find("could not write"), std::string::npos) << request->error();
  EXPECT_FALSE(std::filesystem::exists(dir_ / "no-such-folder"));
}

TEST_F(WebRequestTest, StoppingTheServiceAbortsTransfersInFlight) {
  const auto file = dir_ / "save.dat";
  WriteFile(file, "old save");
  auto service = std::make_unique<WebService>(nullptr, dir_);
  ScopedCurrentService current(service.get());
  auto download = WebRequest::Download(server_.url("/slow"), file);
  ASSERT_TRUE(WaitFor([&] { return slowStarted_.load(); }));

  service.reset();
  EXPECT_EQ(WebService::Current(), nullptr);
  ASSERT_TRUE(download->isDone());
  EXPECT_EQ(download->error(), "web service stopped");
  EXPECT_EQ(ReadFile(file), "old save");
  EXPECT_FALSE(std::filesystem::exists(PartFile(file)));
}

TEST_F(WebRequestTest, FailuresAreLoggedWithoutQueryOrCredentials) {
  const std::string url =
      "http://rider:hunter2@127.0.0.1:" + std::to_string(server_.port()) + "/missing?key=SECRET";
  auto request = WebRequest::Get(url);
  ASSERT_TRUE(PollUntilDone(service_, request));

  const auto errors = log_.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("/missing"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("HTTP 404"), std::string::npos) << errors[0];
  EXPECT_EQ(errors[0].find("SECRET"), std::string::npos) << errors[0];
  EXPECT_EQ(errors[0].find("hunter2"), std::string::npos) << errors[0];
}

TEST_F(WebRequestTest, WithoutServiceRequestsFailAtOnceAndLogOnce) {
  ScopedCurrentService none(nullptr);
  auto get = WebRequest::Get(server_.url("/hello"));
  auto download = WebRequest::Download(server_.url("/hello"), dir_ / "never.txt");

  for (const auto& r : {get, download}) {
    EXPECT_TRUE(r->isDone());
    EXPECT_EQ(r->error(), "no web service");
    EXPECT_EQ(r->responseCode(), 0);
  }
  EXPECT_EQ(log_.Errors().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "never.txt"));
}

}  // namespace
