// The start-up against the real operations server on loopback, with each of its faults on each
// endpoint the game calls: every row still reaches the game's first scene, and a probe without a
// whole answer in time is the only fault that makes the start offline.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/menu_ad_handler_quorvex.h"
#include "ads_on_main_thread.h"
#include "content/scene_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/net/web_service.h"
#include "engine/store/player_prefs.h"
#include "framework/deployment.h"
#include "framework/plugin_manager.h"
#include "ops-server/ops_server.h"
#include "platform/network_reachability.h"
#include "support/test_world.h"

namespace startup_faults_test {
namespace {

class StartUpAgainstTheServer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ops::ServerOptions options;
    options.port = 0;
    options.data = testing_support::MakeTempDir("ht-ops");
    options.threads = 16;
    std::string error;
    server = ops::OpsServer::Create(options, [](const std::string&) {}, error).release();
    ASSERT_NE(server, nullptr) << error;
    server->Start();
  }
  static void TearDownTestSuite() {
    server->Stop();
    delete server;
    server = nullptr;
  }

  static inline ops::OpsServer* server = nullptr;
};

TEST_F(StartUpAgainstTheServer, EveryFaultOnEveryEndpointStillReachesTheGame) {
  const char* faults[] = {"down", "500", "slow:3", "garbage", "oversize:4", "truncated"};
  for (const ops::Endpoint endpoint : ops::kGameEndpoints) {
    for (const char* faultText : faults) {
      const std::string row = std::string(ops::EndpointName(endpoint)) + " " + faultText;
      SCOPED_TRACE(row);
      for (const ops::Endpoint other : ops::kGameEndpoints) server->faults().Set(other, {});
      server->faults().Set(endpoint, *ops::ParseFault(faultText));

      testing_support::TestWorldOptions worldOptions;
      worldOptions.realWeb = true;
      testing_support::TestWorld world(worldOptions);
      content_testing::AdsOnMainThread(world.dataDir());
      // Frames wait a little for the network, so the probe's ten seconds of frames are not over
      // before a healthy answer can cross loopback.
      engine::WebService::Of(world.engine()).SetNetworkWaitPerFrame(0.002);
      framework::Deployment deployment = framework::Deployment::LoadPacked();
      deployment.PointAt(server->baseUrl());
      deployment.RequestTimeOut = 1.0f;
      framework::Deployment::SetCurrent(deployment);
      platform::NetworkReachability::Override(platform::NetworkReachability::State::ReachableViaLocalAreaNetwork);
      ads::MenuAdHandler_Quorvex::isAdLoaded = false;
      engine::PlayerPrefs::SetInt("ONETIME", 1);
      content::RegisterScenes();
      engine::SceneManager::LoadScene(0);

      const bool reached =
          world.StepUntil([] { return engine::SceneManager::GetActiveScene().name == "Menu"; }, 2400);
      ASSERT_TRUE(reached) << "stopped in " << engine::SceneManager::GetActiveScene().name;
      EXPECT_EQ(world.engine().scenesVisited().front(), "SampleScene");
      // A probe answer that arrives whole counts, whatever its body; slow here is past the probe's
      // ten seconds of frames.
      const std::string fault = faultText;
      const bool probeBroken = endpoint == ops::Endpoint::Probe && fault != "garbage" && fault != "oversize:4";
      EXPECT_EQ(framework::PluginManager::Instance->isInternetAvailable, !probeBroken);
    }
  }
  for (const ops::Endpoint other : ops::kGameEndpoints) server->faults().Set(other, {});
  platform::NetworkReachability::Override(std::nullopt);
  framework::Deployment::SetCurrent({});
}

}  // namespace
}  // namespace startup_faults_test
