// The connectivity probe against a real server on loopback, measured in game time: a server that
// holds its answer lets the probe give up at the time-out, an error answers false when it arrives,
// a fast answer true on its frame.

#include "framework/internet_handler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/net/scripted_web_backend.h"
#include "support/loopback_server.h"
#include "support/test_world.h"

using framework::InternetHandler;
using testing_support::LoopbackServer;
using testing_support::TestWorld;

namespace {

// A probe page whose answer the test releases at a moment of its choosing.
struct HeldPage {
  LoopbackServer server;
  std::mutex mutex;
  std::condition_variable released;
  bool open = false;
  int status = 204;

  HeldPage() {
    server.server().Get("/generate_204", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex);
      released.wait_for(lock, std::chrono::seconds(20), [&] { return open; });
      res.status = status;
    });
  }
  ~HeldPage() { Release(status); }
  void Release(int answer) {
    std::lock_guard lock(mutex);
    status = answer;
    open = true;
    released.notify_all();
  }
};

struct ProbeCase {
  const char* name;
  std::optional<double> releaseAt;  // game seconds; nothing: never within the test
  int status;
  bool expected;
  double answeredFrom, answeredBy;  // game seconds
};

TEST(InternetHandlerProbe, AnswersByTimeOutErrorOrSuccessInGameTime) {
  const ProbeCase cases[] = {
      {"answer after 12 s with time-out 10", std::nullopt, 204, false, 10.0, 10.1},
      {"error after 1 s", 1.0, 500, false, 1.0, 1.2},
      {"fast answer", 0.0, 204, true, 0.0, 0.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HeldPage page;
    testing_support::TestWorldOptions options;
    options.realWeb = true;
    TestWorld world(options);
    auto* probe = engine::GameObject::Create("PluginManager")->AddComponent<InternetHandler>();
    probe->timeOut = 10.0f;
    probe->probeURL = page.server.url("/generate_204");
    std::optional<bool> answer;
    int answers = 0;
    double answeredAt = -1;
    probe->StartCoroutine(probe->CheckInternetConnection([&](bool connected) {
      answer = connected;
      ++answers;
      answeredAt = engine::Time::realtimeSinceStartup();
    }));
    const bool answered = world.StepUntil(
        [&] {
          if (c.releaseAt && engine::Time::realtimeSinceStartup() >= *c.releaseAt) {
            page.Release(c.status);
            // Frames run far faster than the wall clock; slowed down, the answer on loopback lands
            // within a frame or two of game time.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
          return answer.has_value();
        },
        1200);
    ASSERT_TRUE(answered);
    EXPECT_EQ(*answer, c.expected);
    EXPECT_GE(answeredAt, c.answeredFrom);
    EXPECT_LE(answeredAt, c.answeredBy);
    EXPECT_EQ(probe->failed, !c.releaseAt.has_value());
    page.Release(c.status);
    world.Step(30);
    EXPECT_EQ(answers, 1);
  }
}

TEST(InternetHandlerProbe, OfflineAnswersFalseWithoutARequest) {
  TestWorld world;
  auto* probe = engine::GameObject::Create("PluginManager")->AddComponent<InternetHandler>();
  probe->probeURL = "http://127.0.0.1:1/generate_204";
  probe->offline = true;
  std::optional<bool> answer;
  probe->StartCoroutine(probe->CheckInternetConnection([&](bool c) { answer = c; }));
  EXPECT_EQ(answer, false);
  EXPECT_TRUE(world.web()->requests().empty());
}

}  // namespace
