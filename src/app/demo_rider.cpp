#include "app/demo_rider.h"

#include "content/steer_hold.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "framework/plugin_manager.h"
#include "ride/autopilot.h"
#include "ride/input_system.h"

namespace app {

int RideEveryRideOnAutopilot() {
  return engine::SceneManager::AddSceneLoaded([](const engine::SceneInfo& scene) {
    auto* input = engine::FindObjectOfType<ride::InputSystem>();
    if (!input) return;
    auto* rider = engine::GameObject::Create("Autopilot")->AddComponent<ride::Autopilot>();
    rider->input = input;
    // The right-hand button's value; hidden button groups count too (a ride may start on the wheel).
    bool found = false;
    for (content::SteerHold* hold : engine::FindObjectsOfType<content::SteerHold>(true)) {
      if (hold->value > 0.0f) {
        rider->steerButtonInput = hold->value;
        found = true;
        break;
      }
    }
    if (!found) engine::Log::Error("Autopilot: " + scene.name + " has no steer buttons; steering with the usual value");
    engine::Log::Info("Autopilot riding " + scene.name);
    // A video must be on its way for WATCH after a crash in every ride, also after a cycle that
    // ended without one (the run asks for the first ads as the title menu would). A cycle already
    // under way or a loaded video is kept.
    if (framework::PluginManager::Instance) framework::PluginManager::Instance->RequestRewardedVideoAd();
  });
}

}  // namespace app
