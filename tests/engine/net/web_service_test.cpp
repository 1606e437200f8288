// The engine's web service: whichever transport carries a request, its answer is done at step 1
// of the next frame, before any Update reads it.

#include "engine/net/web_service.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/application.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/net/scripted_web_backend.h"
#include "support/test_world.h"
#include "web_test_helpers.h"

namespace {

using engine::ScriptedResponse;
using engine::WebRequest;
using testing_support::TestWorld;

// Asks once, in the Update of frame `askAt`, and notes the first Update that finds the answer.
class Asker : public engine::Component {
 public:
  std::string url;
  long long askAt = 2;
  long long askedAt = 0;
  long long answeredAt = 0;
  std::shared_ptr<WebRequest> request;

  void Update() override {
    const long long frame = engine::Time::frameCount();
    if (frame == askAt) {
      request = WebRequest::Get(url);
      askedAt = frame;
      if (request->isDone()) answeredAt = frame;
    } else if (request && request->isDone() && !answeredAt) {
      answeredAt = frame;
    }
  }
};

struct TransportCase {
  const char* name;
  bool realWeb;
  // Readies the transport; gives the URL to ask and the answer expected.
  std::function<std::pair<std::string, std::string>(TestWorld&)> prepare;
};

void PrintTo(const TransportCase& c, std::ostream* os) { *os << c.name; }

class WebServiceFrameTest : public ::testing::TestWithParam<TransportCase> {};

TEST_P(WebServiceFrameTest, AnAnswerIsDoneAtTheStartOfTheNextFrame) {
  testing_support::TestWorldOptions options;
  options.realWeb = GetParam().realWeb;
  TestWorld world(options);
  const auto [url, expected] = GetParam().prepare(world);
  auto* asker = engine::GameObject::Create("Config")->AddComponent<Asker>();
  asker->url = url;

  world.Step(4);
  ASSERT_EQ(asker->askedAt, asker->askAt);
  EXPECT_EQ(asker->answeredAt, asker->askAt + 1);
  ASSERT_TRUE(asker->request);
  EXPECT_EQ(asker->request->error(), "");
  EXPECT_EQ(asker->request->text(), expected);
}

const std::string kConfigUrl = "https://ops.quorvex.test/config.json";

INSTANTIATE_TEST_SUITE_P(
    Transports, WebServiceFrameTest,
    ::testing::Values(TransportCase{"Scripted", false,
                                    [](TestWorld& w) {
                                      w.web()->Respond(kConfigUrl, ScriptedResponse{200, R"({"ads": true})", ""});
                                      return std::pair{kConfigUrl, std::string(R"({"ads": true})")};
                                    }},
                      // No transport chosen: the first request makes the service, which serves the engine's assets.
                      TransportCase{"RealMadeOnFirstUse", true,
                                    [](TestWorld&) {
                                      const auto assets = engine::Application::assetsPath();
                                      return std::pair{std::string("jar:file://game.apk!/assets/bikes.json"),
                                                       net_test::ReadFile(assets / "bikes.json")};
                                    }},
                      // A transport installed after the real one was made takes over.
                      TransportCase{"InstalledAfterFirstUse", true,
                                    [](TestWorld& w) {
                                      engine::WebService::Of(w.engine());
                                      auto script = std::make_unique<engine::ScriptedWebBackend>();
                                      script->Respond(kConfigUrl, ScriptedResponse{200, "late", ""});
                                      engine::WebService::Install(w.engine(), std::move(script));
                                      return std::pair{kConfigUrl, std::string("late")};
                                    }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
