// Web requests over the real transport against a loopback server.

#include "engine/net/web_request.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/net/curl_web_backend.h"
#include "engine/net/web_service.h"
#include "support/loopback_server.h"
#include "support/test_world.h"
#include "support/tls_certificate.h"
#include "web_test_helpers.h"

namespace {

using engine::RequestOptions;
using engine::WebRequest;
using engine::WebService;
using namespace std::chrono_literals;
using namespace net_test;

constexpr size_t kEndlessLimit = 64u << 20;

// A port whose one-place queue of connections is full, so a new connection is never accepted.
class BlackHole {
 public:
  BlackHole() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 0);
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    filler_ = socket(AF_INET, SOCK_STREAM, 0);
    connect(filler_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  }
  ~BlackHole() {
    close(filler_);
    close(listener_);
  }
  BlackHole(const BlackHole&) = delete;
  BlackHole& operator=(const BlackHole&) = delete;
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int listener_ = -1;
  int filler_ = -1;
  int port_ = 0;
};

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
    // Sends a byte now and then until the client hangs up, and notes that it did.
    s.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [this](size_t, httplib::DataSink& sink) {
        trickleStarted_ = true;
        if (!server_.Sleep(20ms) || !sink.write("t", 1)) {
          trickleEnded_ = true;
          return false;
        }
        return true;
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
  std::atomic<bool> trickleStarted_{false};
  std::atomic<bool> trickleEnded_{false};
  LogCapture log_;
  testing_support::LoopbackServer server_;
  BlackHole blackHole_;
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
      // Accepted but never answered: only the limits end these.
      {"silent server, low speed", server_.url("/gate"), {.lowSpeedSeconds = 1}, "too slow"},
      {"connection never accepted", blackHole_.url(), {.connectTimeoutSeconds = 0.3}, "onnect"},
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

TEST_F(WebRequestTest, HttpsNeverRedirectsToPlainHttp) {
  const auto tls = testing_support::WriteLoopbackCertificate(dir_);
  testing_support::LoopbackServer secure(tls.certificate.string(), tls.key.string());
  const std::string plain = server_.url("/hello");
  secure.server().Get("/hello", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("hello, secure rider", "text/plain");
  });
  secure.server().Get("/to-https", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
  secure.server().Get("/to-http",
                      [plain](const httplib::Request&, httplib::Response& res) { res.set_redirect(plain); });
  WebService service(std::make_unique<engine::CurlWebBackend>(tls.certificate), dir_);
  ScopedCurrentService current(&service);

  // Plain http may still move up to https.
  server_.server().Get(
      "/up", [&secure](const httplib::Request&, httplib::Response& res) { res.set_redirect(secure.url("/hello")); });
  auto kept = WebRequest::Get(secure.url("/to-https"));
  auto downgraded = WebRequest::Get(secure.url("/to-http"));
  auto upgraded = WebRequest::Get(server_.url("/up"));
  ASSERT_TRUE(PollUntilDone(service, {kept, downgraded, upgraded}));

  EXPECT_EQ(kept->error(), "");
  EXPECT_EQ(kept->text(), "hello, secure rider");
  EXPECT_TRUE(downgraded->isError());
  EXPECT_NE(downgraded->error().find("not supported"), std::string::npos) << downgraded->error();
  EXPECT_EQ(downgraded->text(), "");
  EXPECT_EQ(upgraded->text(), "hello, secure rider");
}

TEST(LoggableUrl, KeepsCredentialsQueriesAndFragmentsOut) {
  struct Case {
    const char* url;
    const char* shown;
  };
  const Case cases[] = {
      {"https://ops.quorvex.test/config.json?key=1", "https://ops.quorvex.test/config.json"},
      {"https://rider:hunter2@ops.quorvex.test/a", "https://ops.quorvex.test/a"},
      {"https://rider:p@ss@word@ops.quorvex.test/a", "https://ops.quorvex.test/a"},
      {"https://rider:p@ss@ops.quorvex.test", "https://ops.quorvex.test"},
      {"https://rider:p@ss@ops.quorvex.test?u=a@b", "https://ops.quorvex.test"},
      {"https://ops.quorvex.test/mail@home#top", "https://ops.quorvex.test/mail@home"},
      {"jar:file:///app.apk!/assets/a.txt", "jar:file:///app.apk!/assets/a.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(WebService::LoggableUrl(c.url), c.shown) << c.url;
}

TEST_F(WebRequestTest, CancelEndsTheRequestAtOnceAndHangsUp) {
  const auto file = dir_ / "picture.jpg";
  WriteFile(file, "old picture");
  struct Case {
    const char* name;
    bool download;
  };
  for (const Case c : {Case{"get", false}, Case{"download", true}}) {
    SCOPED_TRACE(c.name);
    trickleStarted_ = false;
    trickleEnded_ = false;
    auto request =
        c.download ? WebRequest::Download(server_.url("/trickle"), file) : WebRequest::Get(server_.url("/trickle"));
    ASSERT_TRUE(WaitFor([&] { return trickleStarted_.load(); }));
    request->Cancel();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "cancelled");
    EXPECT_TRUE(WaitFor([&] { return trickleEnded_.load(); }));
    EXPECT_TRUE(WaitFor([&] { return !std::filesystem::exists(PartFile(file)); }));
    EXPECT_EQ(ReadFile(file), "old picture");
    // Nothing arrives for it later, and cancelling again changes nothing.
    service_.Poll();
    request->Cancel();
    EXPECT_EQ(request->error(), "cancelled");
    EXPECT_EQ(request->text(), "");
  }
  EXPECT_TRUE(log_.Errors().empty());
}

// Waits for a picture the way a house-ad screen would.
class PictureFetcher : public engine::Component {
 public:
  engine::Coroutine Fetch(std::string url, std::filesystem::path file) {
    auto request = WebRequest::Download(url, file);
    co_await request;
    fetched = true;
  }
  bool fetched = false;
};

TEST_F(WebRequestTest, AnOwnerDestroyedOrLettingGoAbortsItsTransfer) {
  testing_support::TestWorld world;
  const auto file = dir_ / "picture.jpg";
  WriteFile(file, "old picture");
  struct Case {
    const char* name;
    std::function<void(engine::GameObject*)> end;
  };
  const Case cases[] = {
      {"object destroyed", [](engine::GameObject* owner) { engine::Destroy(owner); }},
      {"coroutines stopped",
       [](engine::GameObject* owner) { owner->GetComponent<PictureFetcher>()->StopAllCoroutines(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    trickleStarted_ = false;
    trickleEnded_ = false;
    auto* owner = engine::GameObject::Create("HouseAd");
    auto* fetcher = owner->AddComponent<PictureFetcher>();
    fetcher->StartCoroutine(fetcher->Fetch(server_.url("/trickle"), file));
    ASSERT_TRUE(WaitFor([&] { return trickleStarted_.load(); }));
    c.end(owner);
    world.Step(2);
    EXPECT_TRUE(WaitFor([&] { return trickleEnded_.load(); }));
    EXPECT_TRUE(WaitFor([&] { return !std::filesystem::exists(PartFile(file)); }));
    EXPECT_EQ(ReadFile(file), "old picture");
  }
  // A request simply let go of ends the same way.
  trickleStarted_ = false;
  trickleEnded_ = false;
  auto held = WebRequest::Get(server_.url("/trickle"));
  ASSERT_TRUE(WaitFor([&] { return trickleStarted_.load(); }));
  held.reset();
  EXPECT_TRUE(WaitFor([&] { return trickleEnded_.load(); }));
}

TEST_F(WebRequestTest, DownloadNeverWritesThroughAPlantedLink) {
  const auto file = dir_ / "picture.jpg";
  const auto victim = dir_ / "prefs.db";
  WriteFile(victim, "the player's coins");
  struct Case {
    const char* name;
    std::string url;
    const char* content;
  };
  const Case cases[] = {
      {"success", server_.url("/hello"), "hello, rider"},
      {"HTTP error", server_.url("/missing"), "old picture"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(file, "old picture");
    std::filesystem::create_symlink(victim, PartFile(file));
    auto request = WebRequest::Download(c.url, file);
    ASSERT_TRUE(PollUntilDone(service_, request));
    EXPECT_EQ(ReadFile(victim), "the player's coins");
    EXPECT_EQ(ReadFile(file), c.content);
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(PartFile(file))));
  }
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
