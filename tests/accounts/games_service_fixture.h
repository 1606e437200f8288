#pragma once
// The persistent "PluginManager" object with the hub, the dispatcher, the game data holder, the
// native bridge (over the scripted companion, for toasts), the rewarded-video bridge and the games
// service; "BaseScene" and "Menu" to be in. The sandbox games service reads games_sandbox.json
// from the data folder when it is first used, so a test writes its settings before that.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "accounts/game_data_handler.h"
#include "accounts/google_play_games_handler.h"
#include "ads/bridge_manager_quorvex.h"
#include "ads/menu_ad_handler_quorvex.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/overlay/overlay.h"
#include "framework/main_thread.h"
#include "framework/plugin_manager.h"
#include "framework/quorvex_lib_handler_quorvex.h"
#include "platform/games_sandbox.h"
#include "platform/scripted_companion.h"
#include "support/test_world.h"

namespace games_testing {

inline const std::string kDistanceBoard = "CgkIqv7B2hYQAhA001";
inline const std::string kFirstNearPass = "CgkIqv7B2hYQAhB001";
inline const std::string kHundredPasses = "CgkIqv7B2hYQAhB002";

class GamesServiceTest : public ::testing::Test {
 public:
  GamesServiceTest() {
    platform::NativeCompanion::Install(companion);
    for (const char* scene : {"BaseScene", "Menu"}) {
      engine::SceneManager::Register(scene, static_cast<int>(engine::SceneManager::sceneCountInBuildSettings()),
                                     [](engine::SceneStages&) {});
    }
    BuildHub();
  }
  ~GamesServiceTest() override { platform::NativeCompanion::Install(nullptr); }

  // As the start scene holds it; again after a restart.
  void BuildHub() {
    engine::GameObject* object = engine::GameObject::Create("PluginManager");
    hub = object->AddComponent<framework::PluginManager>();
    hub->NextScene = "Menu";
    object->AddComponent<framework::MainThread>();
    object->AddComponent<framework::QuorvexLibHandler_Quorvex>();
    gameData = object->AddComponent<accounts::GameDataHandler>();
    object->AddComponent<ads::BridgeManager_Quorvex>();
    games = object->AddComponent<accounts::GooglePlayGamesHandler>();
    games->catalogue.leaderboards = {{kDistanceBoard, "Level 1: longest ride"}};
    games->catalogue.achievements = {{kFirstNearPass, "First near pass", 0}, {kHundredPasses, "100 near passes", 100}};
    world.Step();
    companion->ClearCalls();
  }
  void Restart() {
    world.RestartEngine();
    BuildHub();
  }

  void Settings(const std::string& json) const {
    std::ofstream(world.dataDir() / platform::GamesSandboxSettings::kFileName, std::ios::binary) << json;
  }
  void Online() { hub->isInternetAvailable = true; }
  // The launch-ad screen the saved-game exchange hands over from; kept from handing over itself.
  void OnLaunchScreen() {
    engine::GameObject::Create("MenuAdHandler")->AddComponent<ads::MenuAdHandler_Quorvex>()->SetEnabled(false);
  }
  // Long enough for a few of the service's answers and the dispatcher's passes.
  void Settle() {
    world.StepSeconds(1.0);
    if (auto* service = world.engine().GetService<platform::GamesSandbox>()) service->WaitForWorker();
    world.StepSeconds(0.1);
  }
  int Visits(const std::string& scene) {
    int n = 0;
    for (const std::string& name : world.engine().scenesVisited()) n += name == scene;
    return n;
  }
  std::vector<std::string> Toasts() const {
    std::vector<std::string> texts;
    for (const auto& args : companion->CallsTo("showMessage")) texts.push_back(std::get<std::string>(args.at(0)));
    return texts;
  }
  // Titles of the overlay's dialogs and panels on screen.
  static std::vector<std::string> OnScreen() {
    std::vector<std::string> titles;
    for (const engine::OverlayItem& item : engine::Overlay::Get().Shown()) {
      if (item.kind == engine::OverlayKind::Dialog || item.kind == engine::OverlayKind::Panel) {
        titles.push_back(item.title);
      }
    }
    return titles;
  }
  std::vector<std::string> ErrorLines(const std::string& prefix) const {
    std::vector<std::string> lines;
    for (const engine::LogLine& line : world.logs()) {
      if (line.level == engine::LogLevel::Error && line.text.rfind(prefix, 0) == 0) lines.push_back(line.text);
    }
    return lines;
  }

  testing_support::TestWorld world;
  std::shared_ptr<platform::ScriptedCompanion> companion = std::make_shared<platform::ScriptedCompanion>();
  framework::PluginManager* hub = nullptr;
  accounts::GameDataHandler* gameData = nullptr;
  accounts::GooglePlayGamesHandler* games = nullptr;
};

}  // namespace games_testing
