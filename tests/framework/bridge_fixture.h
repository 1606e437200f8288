/*
 * Lets tests drive the plugin layer from both sides: what it asks of the native companion is
 * recorded by a scripted one, and the companion's answers come back as posted messages. The
 * constructor swaps in the process-wide services before any component exists, and the destructor
 * takes them out again. A test starts offline and without configuration until it calls Online.
 * Enter, BackKey and Answer step the world once, so their effect can be checked on return; Dialog
 * and Toast build the calls to expect.
 */
#pragma once
// The persistent "PluginManager" object with the hub, the configuration and game data holders, the
// native bridge and the reminders, over the scripted native companion; scenes "SampleScene",
// "BaseScene" and "Menu" to be in. The bridge has started and its start calls are forgotten.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "accounts/game_data_handler.h"
#include "engine/core/game_object.h"
#include "engine/core/messages.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input.h"
#include "framework/local_notification_handler_quorvex.h"
#include "framework/plugin_manager.h"
#include "framework/quorvex_lib_handler_quorvex.h"
#include "framework/server_data_handler.h"
#include "platform/network_reachability.h"
#include "platform/scripted_companion.h"
#include "platform/store_launcher.h"
#include "support/test_world.h"

namespace bridge_testing {

using namespace std::string_literals;
using platform::NativeArgs;
using platform::NativeCall;

// Each link is different, so opening the wrong one shows up in what Launches returns.
inline const std::string kFacebookLink = "https://ops.test/share/facebook.html";
inline const std::string kTwitterLink = "https://ops.test/share/twitter.html";
inline const std::string kWhatsAppLink = "https://ops.test/share/whatsapp.html";
inline const std::string kLandscapePage = "https://ops.test/exit/landscape.html";
inline const std::string kPortraitPage = "https://ops.test/exit/portrait.html";

class BridgeTest : public ::testing::Test {
 public:
  BridgeTest() {
    // Installed before the components are made, so that the bridge already talks to the scripted
    // companion when it starts.
    platform::NativeCompanion::Install(companion);
    // The launches are recorded process-wide, so those of an earlier test could otherwise be taken
    // for this one's.
    platform::StoreLauncher::ClearLaunches();
    // Start-up is over, so a continued start-up only loads the launch-ad scene.
    platform::NetworkReachability::Override(platform::NetworkReachability::State::NotReachable);
    for (const char* scene : {"SampleScene", "BaseScene", "Menu"}) {
      // The current scene count serves as the index, which gives the three scenes consecutive
      // numbers in list order. The empty builder leaves them without content.
      engine::SceneManager::Register(scene, static_cast<int>(engine::SceneManager::sceneCountInBuildSettings()),
                                     [](engine::SceneStages&) {});
    }
    engine::GameObject* object = engine::GameObject::Create("PluginManager");
    hub = object->AddComponent<framework::PluginManager>();
    data = object->AddComponent<framework::ServerDataHandler>();
    gameData = object->AddComponent<accounts::GameDataHandler>();
    reminders = object->AddComponent<framework::LocalNotificationHandler_Quorvex>();
    bridge = object->AddComponent<framework::QuorvexLibHandler_Quorvex>();
    // The step lets the bridge start; only then can the calls it makes on starting be cleared, so
    // that tests see just what they caused themselves.
    world.Step();
    companion->ClearCalls();
  }
  ~BridgeTest() override {
    platform::NativeCompanion::Install(nullptr);
    // An empty value lifts the override, which would otherwise stay in force for later tests.
    platform::NetworkReachability::Override(std::nullopt);
    platform::StoreLauncher::ClearLaunches();
  }

  // As after a start-up that found a connection and loaded the configuration.
  void Online() {
    // Sets the flag and the data directly, without any request. Fields not named here keep their
    // defaults.
    hub->isInternetAvailable = true;
    framework::BaseData base;
    base.Share.FacebookShare = kFacebookLink;
    base.Share.TwitterShare = kTwitterLink;
    base.Share.WhatsAppShare = kWhatsAppLink;
    data->BaseData = base;
    framework::CommonData common;
    common.ExitPage.Landscape_Link = kLandscapePage;
    common.ExitPage.Portrait_Link = kPortraitPage;
    data->CommonData = common;
  }

  void Enter(const std::string& scene) {
    engine::SceneManager::LoadScene(scene);
    world.Step();
  }
  void BackKey() {
    input().TapKey(engine::KeyCode::Escape);
    world.Step();
  }
  // As the companion answers: a message to "PluginManager", delivered on the next frame.
  void Answer(const std::string& method, const std::string& value) {
    engine::Messages::Post("PluginManager", method, value);
    world.Step();
  }

  // Keeps only the link of each launch, in the order they are listed.
  std::vector<std::string> Launches() const {
    std::vector<std::string> links;
    for (const auto& launch : platform::StoreLauncher::launches()) links.push_back(launch.link);
    return links;
  }
  // Counts every entry in the visit record, so a scene entered twice gives 2 and one never entered
  // gives 0.
  int Visits(const std::string& scene) {
    int n = 0;
    for (const std::string& name : world.engine().scenesVisited()) n += name == scene;
    return n;
  }
  // Relies on the world's input source being the scripted one, as the result is dereferenced at
  // once.
  engine::ScriptedInput& input() { return *engine::InputService::Get().sourceAs<engine::ScriptedInput>(); }

  testing_support::TestWorld world;
  // Created by its initialiser, so it is there when the constructor's body installs it. The
  // fixture shares ownership, which lets tests read the recorded calls.
  std::shared_ptr<platform::ScriptedCompanion> companion = std::make_shared<platform::ScriptedCompanion>();
  framework::PluginManager* hub = nullptr;
  framework::ServerDataHandler* data = nullptr;
  accounts::GameDataHandler* gameData = nullptr;
  framework::LocalNotificationHandler_Quorvex* reminders = nullptr;
  framework::QuorvexLibHandler_Quorvex* bridge = nullptr;
};

// The title and the final flag are fixed, so a dialog differing in either does not match. The s
// suffix makes the title a std::string like the other texts, in a list that also holds a bool.
inline NativeCall Dialog(const std::string& message, const std::string& yes, const std::string& no) {
  return {"showAlertDialog", {"Highway Throttle"s, message, yes, no, false}};
}

inline NativeCall Toast(const std::string& text) { return {"showMessage", {text}}; }

}  // namespace bridge_testing
