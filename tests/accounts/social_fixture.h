#pragma once
// The persistent "PluginManager" object with the hub, the dispatcher, the native bridge over the
// scripted companion, both social adapters and the login handler; the sandbox networks answer at
// once from their worker threads, and a scene "Menu" (the hub's NextScene) and "Login" to be in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/facebook_handler_quorvex.h"
#include "accounts/login_handler.h"
#include "accounts/twitter_handler.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/overlay/overlay.h"
#include "engine/store/player_prefs.h"
#include "framework/main_thread.h"
#include "framework/plugin_manager.h"
#include "framework/quorvex_lib_handler_quorvex.h"
#include "framework/server_data_handler.h"
#include "platform/facebook_sdk.h"
#include "platform/scripted_companion.h"
#include "platform/social_sandbox.h"
#include "platform/twitter_sdk.h"
#include "support/test_world.h"

namespace social_testing {

using accounts::FacebookHandler_Quorvex;
using accounts::LoginHandler;
using accounts::TwitterHandler;
using LoginType = LoginHandler::LoginType;

inline const std::string kPictureLink = "https://ops.test/pictures/rider.png";
inline const std::string kShareLink = "https://ops.test/share/facebook.html";

inline platform::SocialSandboxSettings QuickNetworks() {
  platform::SocialSandboxSettings settings;
  for (auto* network : {&settings.facebook, &settings.twitter}) {
    network->latencySeconds = 0.0;
    network->thread = "worker";
  }
  settings.facebook.pictureUrl = kPictureLink;
  return settings;
}

class SocialTest : public ::testing::Test {
 public:
  SocialTest() {
    platform::NativeCompanion::Install(companion);
    Build();
    InitFacebook();
  }
  ~SocialTest() override { platform::NativeCompanion::Install(nullptr); }

  // The hub's object as the start scene holds it; again after a restart of the engine.
  void Build() {
    for (const char* scene : {"Menu", "Login"}) {
      engine::SceneManager::Register(scene, static_cast<int>(engine::SceneManager::sceneCountInBuildSettings()),
                                     [](engine::SceneStages&) {});
    }
    platform::SocialSandbox::Install(settings);
    engine::GameObject* object = engine::GameObject::Create("PluginManager");
    engine::DontDestroyOnLoad(object);
    hub = object->AddComponent<framework::PluginManager>();
    hub->NextScene = "Menu";
    hub->isInternetAvailable = true;
    data = object->AddComponent<framework::ServerDataHandler>();
    object->AddComponent<framework::MainThread>();
    object->AddComponent<framework::QuorvexLibHandler_Quorvex>();
    facebook = object->AddComponent<FacebookHandler_Quorvex>();
    twitter = object->AddComponent<TwitterHandler>();
    login = object->AddComponent<LoginHandler>();
    engine::SceneManager::LoadScene("Login");
    world.Step();
  }
  // As the start-up does once it has a connection.
  void InitFacebook() {
    facebook->Initialize();
    Settle();
    ASSERT_TRUE(facebook->isInitialized);
  }

  void Restart() {
    world.RestartEngine();
    Build();
    InitFacebook();
  }
  // The sandbox networks from now on, in this engine.
  void Networks(const platform::SocialSandboxSettings& changed) {
    settings = changed;
    platform::SocialSandbox::Install(settings);
  }

  // Runs frames until the SDKs' answers, on their threads, have been handed back and run.
  void Settle(int frames = 20) {
    for (int i = 0; i < frames; ++i) {
      platform::SocialSandbox::Get().WaitForWorkers();
      world.Step();
    }
  }

  void Online(bool online) { hub->isInternetAvailable = online; }
  void WithShareLink() {
    framework::BaseData base;
    base.Share.FacebookShare = kShareLink;
    data->BaseData = base;
  }
  void Installed(bool facebookApp) {
    companion->ScriptBoolean("isAppInstalled", [facebookApp](const platform::NativeArgs& args) {
      return facebookApp || std::get<std::string>(args.at(0)) != "com.facebook.katana";
    });
  }

  int Visits(const std::string& scene) {
    int n = 0;
    for (const std::string& name : world.engine().scenesVisited()) n += name == scene;
    return n;
  }
  int Count(const std::vector<std::string>& requests, const std::string& request) const {
    int n = 0;
    for (const std::string& r : requests) n += r == request;
    return n;
  }
  bool Stored() const { return engine::PlayerPrefs::HasKey("login_page_authetication_type"); }
  std::string StoredName() const { return engine::PlayerPrefs::GetString("player_name", "<none>"); }
  std::vector<std::string> Toasts() const {
    std::vector<std::string> texts;
    for (const platform::NativeArgs& args : companion->CallsTo("showMessage"))
      texts.push_back(std::get<std::string>(args.at(0)));
    return texts;
  }

  testing_support::TestWorld world;
  platform::SocialSandboxSettings settings = QuickNetworks();
  std::shared_ptr<platform::ScriptedCompanion> companion = std::make_shared<platform::ScriptedCompanion>();
  framework::PluginManager* hub = nullptr;
  framework::ServerDataHandler* data = nullptr;
  FacebookHandler_Quorvex* facebook = nullptr;
  TwitterHandler* twitter = nullptr;
  LoginHandler* login = nullptr;
};

}  // namespace social_testing
