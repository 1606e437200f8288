// The start-up against the real operations server on loopback, with each of its faults on each
// endpoint the game calls: every row still reaches the game's first scene, and a probe without a
// whole answer in time is the only fault that makes the start offline.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <vector>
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

// The server's game document asks interstitials of VUNGLE, ENGINEADS and ADMOB in that order; with
// the first failing and the second not ready, the title menu's first cycle ends at ADMOB.
TEST_F(StartUpAgainstTheServer, TheFirstInterstitialCycleFallsPastFailingNetworksToAdmob) {
  for (const ops::Endpoint endpoint : ops::kGameEndpoints) server->faults().Set(endpoint, {});
  testing_support::TestWorldOptions worldOptions;
  worldOptions.realWeb = true;
  testing_support::TestWorld world(worldOptions);
  engine::WebService::Of(world.engine()).SetNetworkWaitPerFrame(0.002);
  std::ofstream(world.dataDir() / "ad-sandbox.json", std::ios::binary) << R"({
    "VUNGLE": {"thread": "main", "latency_ms": [0, 0], "failure": "error", "error": "Server error"},
    "ENGINEADS": {"thread": "main", "latency_ms": [0, 0], "failure": "no-fill"},
    "ADMOB": {"thread": "main", "latency_ms": [0, 0], "fill": 1, "failure": "none"},
    "IRONSOURCE": {"thread": "main"}, "FACEBOOK": {"thread": "main"}, "APPLOVIN": {"thread": "main"}})";
  framework::Deployment deployment = framework::Deployment::LoadPacked();
  deployment.PointAt(server->baseUrl());
  framework::Deployment::SetCurrent(deployment);
  platform::NetworkReachability::Override(platform::NetworkReachability::State::ReachableViaLocalAreaNetwork);
  ads::MenuAdHandler_Quorvex::isAdLoaded = false;
  engine::PlayerPrefs::SetInt("ONETIME", 1);
  content::RegisterScenes();
  engine::SceneManager::LoadScene(0);

  const auto interstitials = [] {
    std::vector<std::string> asked;
    for (const auto& r : framework::PluginManager::Instance->adJournal.requests()) {
      if (r.kind == framework::AdKind::Interstitial) {
        asked.push_back(std::string(framework::AdJournal::NetworkName(r.network)) + " " + r.outcome);
      }
    }
    return asked;
  };
  ASSERT_TRUE(world.StepUntil(
      [&] {
        return engine::SceneManager::GetActiveScene().name == "Menu" && framework::PluginManager::Instance &&
               framework::PluginManager::Instance->LoadedAd == framework::ADS::ADMOB;
      },
      2400));
  world.Step();  // the journal notes a slot filled between frames at the next one
  EXPECT_EQ(interstitials(), (std::vector<std::string>{"VUNGLE failed", "ENGINEADS failed", "ADMOB loaded"}));
  platform::NetworkReachability::Override(std::nullopt);
  framework::Deployment::SetCurrent({});
}

}  // namespace
}  // namespace startup_faults_test
