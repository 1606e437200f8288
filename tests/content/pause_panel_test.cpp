// The ride's pause panel worked through its widgets as a player would: the pause button, the
// control settings, the leave buttons of the pause and finish panels, and the help overlay.

#include "content/pause_panel.h"

#include <gtest/gtest.h>

#include "content/ui_kit.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_simulation.h"
#include "ride/input_system.h"
#include "ride/pause_menu.h"
#include "support/test_world.h"

namespace content_test {
namespace {

using namespace engine;
namespace kit = content::kit;

// Builds a small ride scene around the real pause menu and works it through its widgets, checking
// the time scale, the stored settings, the input system and the scene loaded. Build runs on every
// load of this scene and sets the input and finish pointers anew, so they are valid only while the
// latest ride scene is loaded. The time scale is global: pausing sets it to 0, and it has to be
// back at 1 before anything else runs.
constexpr const char* kRide = "PanelRide";

// A ride interface with nothing but the input system's control groups, the pause menu's widgets
// and a finish panel with the leave buttons. "Menu" and "Garage" are empty scenes.
class PausePanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Stored before the scene is built, so that the speed slider opens at 14.
    PlayerPrefs::SetFloat("SteerSpeed", 14.0f);
    SceneManager::Register("Menu", 1, [](SceneStages&) { GameObject::Create("MenuManager"); });
    SceneManager::Register("Garage", 2, [](SceneStages&) { GameObject::Create("GarageManager"); });
    // The builder captures the fixture, so this scene may only be loaded while the test object
    // lives.
    SceneManager::Register(kRide, 3, [this](SceneStages&) { Build(); });
    SceneManager::LoadScene(kRide);
    world.Step(2);
  }

  // A test may end while paused, as the settings test does, and the zero time scale would carry
  // over into the next one.
  void TearDown() override { Time::SetTimeScale(1.0f); }

  bool Shown(const std::string& name) const {
    GameObject* go = GameObject::Find(name);
    return go && go->activeInHierarchy();
  }
  bool Click(const std::string& name) { return ui::Click(ui::Find<ui::Button>(name)); }
  std::string SceneAfterLoad() {
    world.Step(5);
    return SceneManager::GetActiveScene().name;
  }

  testing_support::TestWorld world;
  ride::InputSystem* input = nullptr;
  GameObject* finish = nullptr;

 private:
  void Build() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<ui::Canvas>();
    Transform* root = canvas->transform();

    input = GameObject::Create("InputSystem")->AddComponent<ride::InputSystem>();
    input->controlsParent = kit::Group("Controls", root);
    Transform* controls = input->controlsParent->transform();
    input->steerButtons = kit::Group("SteerButtons", controls);
    input->steeringWheel = kit::Group("SteeringWheel", controls);
    input->throttleRight = kit::Group("ThrottleRight", controls);
    input->throttleSide = kit::Group("ThrottleSide", controls);

    finish = kit::Plate("FinishMenu", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {560.0f, 340.0f}, kit::kPanel);
    // Comes before the finish buttons, which need the menu it returns.
    const content::PauseMenuParts parts = content::BuildPauseMenu(root, input);
    content::AddFinishButtons(finish->transform(), parts.menu);
    // Hidden once its buttons are in place; a test that needs the panel activates it.
    finish->SetActive(false);
  }
};

TEST_F(PausePanelTest, ThePauseButtonFreezesTheRideAndResumeGoesOn) {
  EXPECT_FALSE(Shown("PausePanel"));
  ASSERT_TRUE(Click("PauseButton"));
  EXPECT_TRUE(Shown("PausePanel"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  ASSERT_TRUE(Click("ResumeButton"));
  EXPECT_FALSE(Shown("PausePanel"));
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(PausePanelTest, TheSettingsControlsReachTheRide) {
  ASSERT_TRUE(Click("PauseButton"));
  auto* speed = ui::Find<ui::Slider>("SteerSpeedSlider");
  EXPECT_EQ(speed->value(), 14.0f);
  EXPECT_EQ(ui::Find<ui::Text>("SteerSpeedValue")->text, "14");
  // One drag has to reach both the store and the value label, with no frame in between.
  ASSERT_TRUE(ui::DragSlider(speed, 20.0f));
  EXPECT_EQ(PlayerPrefs::GetFloat("SteerSpeed", 0.0f), 20.0f);
  EXPECT_EQ(ui::Find<ui::Text>("SteerSpeedValue")->text, "20");

  // Options count from 0: the third one is the steering wheel, and below, the second throttle
  // option is Manual.
  ASSERT_TRUE(ui::SelectOption(ui::Find<ui::Dropdown>("SteerModeDropdown"), 2));
  EXPECT_EQ(input->steerMode, ride::SteerMode::SteeringWheel);
  EXPECT_TRUE(Shown("SteeringWheel"));
  ASSERT_TRUE(ui::SelectOption(ui::Find<ui::Dropdown>("ThrottleModeDropdown"), 1));
  EXPECT_EQ(input->throttleMode, ride::ThrottleMode::Manual);

  ASSERT_TRUE(ui::Click(ui::Find<ui::Toggle>("KeyboardToggle")));
  // The on-screen controls are checked only after a frame has run with the new setting.
  world.Step();
  // Switched on is stored as 3, not 1.
  EXPECT_EQ(PlayerPrefs::GetInt("UseKeyboard", 0), 3);
  EXPECT_FALSE(Shown("Controls"));
}

TEST_F(PausePanelTest, LeaveButtonsLoadTheirScenesBehindTheLoadingScreen) {
  struct Case {
    const char* button;
    bool onFinishPanel;
    const char* scene;
  };
  const Case cases[] = {{"MainMenuButton", false, "Menu"},      {"GarageButton", false, "Garage"},
                        {"RetryButton", false, kRide},          {"FinishMenuButton", true, "Menu"},
                        {"FinishGarageButton", true, "Garage"}, {"FinishRetryButton", true, kRide}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // Every case starts from a new ride, because the one before may have left for another scene;
    // this also renews the finish pointer used below.
    SceneManager::LoadScene(kRide);
    world.Step(2);
    if (c.onFinishPanel) {
      finish->SetActive(true);
    } else {
      ASSERT_TRUE(Click("PauseButton"));
    }
    ASSERT_TRUE(Click(c.button));
    EXPECT_TRUE(Shown("LoadingScreen"));
    EXPECT_EQ(SceneAfterLoad(), c.scene);
    // The pause panel cases begin at a time scale of 0, so here they prove that leaving restores
    // it. The finish panel cases never stopped the time.
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
}

TEST_F(PausePanelTest, TheHelpLeavesAfterTenSecondsOfTheFirstRide) {
  EXPECT_TRUE(Shown("StartingHelp"));
  // Just past the ten second limit, so the help has closed by its own timer.
  world.StepSeconds(10.1);
  EXPECT_FALSE(Shown("StartingHelp"));
  // A second load builds the interface anew, so the help staying away shows that having seen it is
  // remembered beyond the scene.
  SceneManager::LoadScene(kRide);
  world.Step(2);
  EXPECT_FALSE(Shown("StartingHelp"));
}

}  // namespace
}  // namespace content_test
