// The back key in a real ride with the framework's bridge on the hub: the first press pauses the
// ride and nothing else, the next ones, on the pause panel, open and close the exit page.

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "framework/plugin_manager.h"
#include "framework/quorvex_lib_handler_quorvex.h"
#include "platform/scripted_companion.h"
#include "ride/pause_menu.h"
#include "ride_scene_fixture.h"

namespace content_test {
namespace {

class RideBackKey : public RideScene {
 protected:
  RideBackKey() {
    platform::NativeCompanion::Install(companion);
    GameObject* object = GameObject::Create("PluginManager");
    object->AddComponent<framework::PluginManager>()->isInternetAvailable = true;
    object->AddComponent<framework::QuorvexLibHandler_Quorvex>();
    world.Step();
  }
  ~RideBackKey() override {
    Time::SetTimeScale(1.0f);
    platform::NativeCompanion::Install(nullptr);
  }

  size_t PageCalls(const std::string& method) const { return companion->CallsTo(method).size(); }
  bool Paused() const {
    auto* menu = FindObjectOfType<ride::PauseMenu>();
    return menu && menu->pauseMenu && menu->pauseMenu->activeSelf() && Time::timeScale() == 0.0f;
  }
  void BackKey() {
    script.TapKey(KeyCode::Escape);
    world.Step();
  }

  std::shared_ptr<platform::ScriptedCompanion> companion = std::make_shared<platform::ScriptedCompanion>();
};

TEST_F(RideBackKey, PausesARunningRideAndOnlyThenOffersTheExitPage) {
  Load();
  world.Step(30);
  ASSERT_FALSE(Paused());
  BackKey();
  EXPECT_TRUE(Paused());
  EXPECT_EQ(PageCalls("showWebView"), 0u);

  BackKey();
  EXPECT_TRUE(Paused());
  EXPECT_EQ(PageCalls("showWebView"), 1u);
  EXPECT_TRUE(framework::QuorvexLibHandler_Quorvex::Instance->isWebViewShown);
  BackKey();
  EXPECT_EQ(PageCalls("hideWebView"), 1u);
  EXPECT_EQ(PageCalls("showWebView"), 1u);
}

}  // namespace
}  // namespace content_test
