#pragma once
// The smallest operations hub the house ad runs on: a persistent "PluginManager" object with the
// hub, the configuration handler (its records set by hand), the dispatcher and the house-ad
// handler, a trusted clock standing at 10:00 on 1 February 2030, and a reachable network. The
// launch-ad screen's tests add the handlers they need to the same object.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ads/menu_ad_handler_quorvex.h"
#include "ads/quorvex_ad_handler_quorvex.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/net/scripted_web_backend.h"
#include "engine/render/image_io.h"
#include "engine/store/atomic_file.h"
#include "engine/store/player_prefs.h"
#include "framework/deployment.h"
#include "framework/main_thread.h"
#include "framework/plugin_manager.h"
#include "framework/server_data_handler.h"
#include "platform/network_reachability.h"
#include "platform/store_launcher.h"
#include "support/test_world.h"

namespace house_ad_test {

using namespace std::chrono_literals;
using framework::ADS;

inline constexpr const char* kAdvertised = "com.quorvex.nitroriders";
inline constexpr const char* kLandscapeLink = "https://ads.quorvex.test/house/landscape.jpg";
inline constexpr const char* kPortraitLink = "https://ads.quorvex.test/house/portrait.jpg";
inline constexpr const char* kStamp = "last_download_time";
inline constexpr const char* kPackage = "previous_pkg";

inline framework::DateTime Day(std::chrono::year_month_day ymd) { return std::chrono::local_days{ymd}; }
inline const framework::DateTime kToday = Day(2030y / std::chrono::February / 1);
inline const framework::DateTime kNow = kToday + 10h;

// The whole file; empty when there is none.
inline std::string ReadBytes(const std::filesystem::path& file) {
  std::string bytes;
  engine::ReadWholeFile(file, bytes, 16u << 20);
  return bytes;
}

class HouseAdTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedDeployment_ = framework::Deployment::Current();
    framework::Deployment deployment;
    deployment.NextScene = "Menu";
    framework::Deployment::SetCurrent(deployment);
    platform::NetworkReachability::Override(platform::NetworkReachability::State::ReachableViaLocalAreaNetwork);
    ads::MenuAdHandler_Quorvex::isAdLoaded = false;
    platform::StoreLauncher::ClearLaunches();

    hubObject = engine::GameObject::Create("PluginManager");
    hub = hubObject->AddComponent<framework::PluginManager>();
    hub->NextScene = "Menu";
    hub->currentDateTime = kNow;
    data = hubObject->AddComponent<framework::ServerDataHandler>();
    data->CommonData.emplace();
    data->CommonData->MenuAd.QuorvexAd.Landscape_Link = kLandscapeLink;
    data->CommonData->MenuAd.QuorvexAd.Portrait_Link = kPortraitLink;
    data->CommonData->MenuAd.QuorvexAd.PackageName = kAdvertised;
    data->BaseData.emplace();
    data->BaseData->MenuAds = std::vector<ADS>{ADS::QUORVEX};
    hubObject->AddComponent<framework::MainThread>();
    houseAd = hubObject->AddComponent<ads::QuorvexAdHandler_Quorvex>();

    picture = Png(60, 40);
  }

  void TearDown() override {
    platform::NetworkReachability::Override(std::nullopt);
    ads::MenuAdHandler_Quorvex::isAdLoaded = false;
    platform::StoreLauncher::ClearLaunches();
    framework::Deployment::SetCurrent(savedDeployment_);
  }

  // The bytes of a PNG picture of that size.
  std::string Png(int width, int height) {
    const std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 200);
    const auto file = world.dataDir() / "served.png";
    EXPECT_TRUE(engine::WritePng(file, width, height, rgba));
    std::string bytes = ReadBytes(file);
    std::filesystem::remove(file);
    return bytes;
  }

  std::filesystem::path PictureFile() const { return world.dataDir() / "quorvex_ad.jpg"; }
  void Serve(const std::string& url, const std::string& body) {
    world.web()->Respond(url, engine::ScriptedResponse{200, body, ""});
  }

  std::string ActiveScene() const { return engine::SceneManager::GetActiveScene().name; }

  // What an earlier run left behind; an empty text leaves that key out.
  void Cached(const std::string& previousPkg, const std::string& stamp, const std::string& bytes) {
    if (!previousPkg.empty()) engine::PlayerPrefs::SetString(kPackage, previousPkg);
    if (!stamp.empty()) engine::PlayerPrefs::SetString(kStamp, stamp);
    if (!bytes.empty()) {
      EXPECT_TRUE(engine::WriteFileAtomically(PictureFile(), bytes));
    }
  }

  testing_support::TestWorld world;
  engine::GameObject* hubObject = nullptr;
  framework::PluginManager* hub = nullptr;
  framework::ServerDataHandler* data = nullptr;
  ads::QuorvexAdHandler_Quorvex* houseAd = nullptr;
  std::string picture;  // a good picture, 60 x 40

 private:
  framework::Deployment savedDeployment_;
};

}  // namespace house_ad_test
