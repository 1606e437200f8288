// The login page in the real scenes: reached only from the settings' SIGN IN, left as a guest or
// through either network, and the name it stores shown in the garage until the player signs out.

#include <gtest/gtest.h>

#include <string>

#include "content/framework_scenes.h"
#include "content/scene_registry.h"
#include "engine/core/scene_manager.h"
#include "engine/overlay/overlay.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_simulation.h"
#include "framework/deployment.h"
#include "menus/localization/language_handler.h"
#include "platform/social_sandbox.h"
#include "support/test_world.h"

namespace login_page_test {
namespace {

using namespace engine;

// Walks the login page by widget name: each test opens the garage's settings, presses the sign-in
// button and checks the labels and stored keys that result. PlayerPrefs carries the signed-in
// state between scenes, so the tests read it directly as well as through the labels. Scene changes
// take several frames and the networks answer from worker threads, so progress is awaited through
// Reach instead of being expected right after a press.
std::string ActiveScene() { return SceneManager::GetActiveScene().name; }
bool Press(const std::string& button) { return ui::Click(ui::Find<ui::Button>(button)); }
// A missing label yields a marker text with its name, so a failed comparison says which widget was
// not found.
std::string TextOf(const std::string& label) {
  ui::Text* text = ui::Find<ui::Text>(label);
  return text ? text->text : "<no label " + label + ">";
}

class LoginPage : public ::testing::Test {
 protected:
  // An offline start, as a player on a train would have: the game starts in the title menu.
  void SetUp() override {
    framework::Deployment deployment;
    deployment.NextScene = "Menu";
    deployment.offline = true;
    framework::Deployment::SetCurrent(deployment);
    // Without this key the title menu goes straight on to the first ride, and the wait for "Menu"
    // to settle would be pointless.
    PlayerPrefs::SetInt("ONETIME", 1);
    platform::SocialSandboxSettings settings;
    for (auto* network : {&settings.facebook, &settings.twitter}) network->latencySeconds = 0.1;
    platform::SocialSandbox::Install(settings);
    content::RegisterScenes();
    SceneManager::LoadScene(content::kStartScene);
    ASSERT_TRUE(world.StepUntil([] { return ActiveScene() == "Menu"; }, 1200));
  }
  // The current deployment is static and outlives the test, so a default one replaces the offline
  // setup.
  void TearDown() override { framework::Deployment::SetCurrent({}); }

  bool Reach(const std::string& scene) {
    return world.StepUntil(
        [&] {
          // Waiting inside the condition lets the sandbox's threads finish before each look at the
          // scene; otherwise the 600 frames could run out ahead of them.
          platform::SocialSandbox::Get().WaitForWorkers();
          return ActiveScene() == scene;
        },
        600);
  }
  // Returns void because the ASSERT macros leave the enclosing function with a plain return.
  void OpenGarageSettings() {
    SceneManager::LoadScene("Garage");
    ASSERT_TRUE(Reach("Garage"));
    world.Step(2);
    ASSERT_TRUE(Press("SettingsButton"));
    world.Step();
  }

  testing_support::TestWorld world;
};

TEST_F(LoginPage, TheSecondNetworksNameIsShownInTheGarageUntilSignOut) {
  OpenGarageSettings();
  EXPECT_EQ(TextOf("PlayerBadge/Name"), "Player");
  EXPECT_EQ(TextOf("SignInButton/Label"), "SIGN IN");
  ASSERT_TRUE(Press("SignInButton"));
  ASSERT_TRUE(Reach(content::kLoginScene));

  // Offline, the first network only says so and the page stays.
  ASSERT_TRUE(Press("LoginFacebook"));
  world.Step();
  EXPECT_EQ(Overlay::Get().currentToast(), "Internet Not Available");
  EXPECT_EQ(ActiveScene(), content::kLoginScene);

  ASSERT_TRUE(Press("LoginTwitter"));
  ASSERT_TRUE(Reach("Menu"));
  // SetUp changes only the latency, so this name comes from the sandbox's own default settings.
  EXPECT_EQ(PlayerPrefs::GetString("player_name"), "sam_rides");

  OpenGarageSettings();
  EXPECT_EQ(TextOf("PlayerBadge/Name"), "sam_rides");
  EXPECT_EQ(TextOf("SignInButton/Label"), "SIGN OUT");
  ASSERT_TRUE(Press("SignInButton"));
  // No frame is stepped after the press: the label and both keys must change within the click
  // itself, with the garage still loaded.
  EXPECT_EQ(TextOf("SignInButton/Label"), "SIGN IN");
  EXPECT_FALSE(PlayerPrefs::HasKey("login_page_authetication_type"));
  EXPECT_FALSE(PlayerPrefs::HasKey("player_name"));
  EXPECT_EQ(ActiveScene(), "Garage");
}

TEST_F(LoginPage, AGuestGoesOnToTheGameWithNothingStored) {
  OpenGarageSettings();
  ASSERT_TRUE(Press("SignInButton"));
  ASSERT_TRUE(Reach(content::kLoginScene));
  ASSERT_TRUE(Press("LoginGuest"));
  ASSERT_TRUE(Reach("Menu"));
  EXPECT_FALSE(PlayerPrefs::HasKey("login_page_authetication_type"));
  OpenGarageSettings();
  EXPECT_EQ(TextOf("PlayerBadge/Name"), "Player");
}

TEST_F(LoginPage, TheSignInButtonSpeaksThePlayersLanguageInBothStates) {
  menus::LanguageHandler::instance()->SetLanguageIndex("German");
  OpenGarageSettings();
  EXPECT_EQ(TextOf("SignInButton/Label"), "ANMELDEN");
  // Writes the signed-in state straight to the store, so this test needs no network answer.
  PlayerPrefs::SetInt("login_page_authetication_type", 2);
  PlayerPrefs::SetString("player_name", "sam_rides");
  // The garage is loaded again so that its settings open with the stored keys in place.
  OpenGarageSettings();
  EXPECT_EQ(TextOf("SignInButton/Label"), "ABMELDEN");
  ASSERT_TRUE(Press("SignInButton"));
  EXPECT_EQ(TextOf("SignInButton/Label"), "ANMELDEN");
}

}  // namespace
}  // namespace login_page_test
