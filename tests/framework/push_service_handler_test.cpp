// The push service starts once per run with the hub's settings, except on "LAVA" devices.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "framework/push_service_handler_quorvex.h"
#include "platform/push_service.h"
#include "support/test_world.h"

namespace {

using platform::PushService;

// One phone and what the service should look like afterwards. The expected values in the test are
// derived from started and consent, so a new row needs no other fields.
struct ModelCase {
  const char* name;
  std::string model;
  bool consent;
  bool started;
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.name; }

// The service and the consent switch are shared by the whole process. The destructor body puts
// both back while world still exists, since members are destroyed after it, and the next row
// starts from a known state.
class PushStart : public ::testing::TestWithParam<ModelCase> {
 protected:
  ~PushStart() override {
    PushService::Install(nullptr);
    framework::PushServiceHandler_Quorvex::requiresUserPrivacyConsent = false;
  }
  testing_support::TestWorld world;
};

TEST_P(PushStart, StartsOnceWithTheHubsSettings) {
  const ModelCase& c = GetParam();
  auto service = std::make_shared<PushService>(PushService::Options{c.model});
  PushService::Install(service);
  framework::PushServiceHandler_Quorvex::requiresUserPrivacyConsent = c.consent;
  auto* handler = engine::GameObject::Create("PluginManager")->AddComponent<framework::PushServiceHandler_Quorvex>();
  // Assigned after AddComponent but before the first Step, so the identifier is in place once
  // frames begin to run.
  handler->PushServiceID = "push-app-1";
  // Three frames instead of one, so a start repeated on each frame would raise starts() above 1.
  world.Step(3);

  EXPECT_EQ(service->started(), c.started);
  EXPECT_EQ(service->starts(), c.started ? 1 : 0);
  EXPECT_EQ(service->requiresConsent(), c.started && c.consent);
  EXPECT_EQ(service->logLevel(), c.started ? PushService::LogLevel::VERBOSE : PushService::LogLevel::WARN);
  EXPECT_EQ(service->visualLevel(), PushService::LogLevel::NONE);
  EXPECT_EQ(service->inFocusDisplay(),
            c.started ? PushService::InFocusDisplay::Notification : PushService::InFocusDisplay::InAppAlert);
  // The identifier is a key of the service: never in the log.
  EXPECT_FALSE(world.HasLog("push-app-1"));
}

// The "XLAVAX" row shows that the name matches anywhere in the model text, not just at its front.
INSTANTIATE_TEST_SUITE_P(Devices, PushStart,
                         ::testing::Values(ModelCase{"APhone", "Quorvex Q7", false, true},
                                           ModelCase{"WithConsentRequired", "Quorvex Q7", true, true},
                                           ModelCase{"ALavaPhone", "LAVA Z61", false, false},
                                           ModelCase{"LavaInsideTheName", "XLAVAX", false, false},
                                           // The rule is exact about case.
                                           ModelCase{"LowerCaseLava", "lava z61", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Drives the service directly, with no handler. starts() counts the ignored call too, hence 2. The
// message received before consent is dropped, not held back: shown() ends at 1, not 2.
TEST(PushSandbox, ASecondStartIsIgnoredAndNothingArrivesBeforeConsent) {
  testing_support::TestWorld world;
  PushService service(PushService::Options{"Quorvex Q7"});
  service.SetLogLevel(PushService::LogLevel::VERBOSE, PushService::LogLevel::NONE);
  service.SetRequiresUserPrivacyConsent(true);
  service.SetInFocusDisplaying(PushService::InFocusDisplay::None);
  service.Init("push-app-1");
  service.Init("push-app-1");
  EXPECT_EQ(service.starts(), 2);
  EXPECT_TRUE(world.HasLog("Push service: already started; the second start is ignored"));
  service.Receive("News", "A new road");
  EXPECT_EQ(service.shown(), 0);
  service.ProvideUserConsent(true);
  service.Receive("News", "A new road");
  EXPECT_EQ(service.shown(), 1);
}

}  // namespace
