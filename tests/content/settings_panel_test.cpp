// The menus' settings panel, worked through its widgets as a player would.

#include <gtest/gtest.h>

#include "content/settings_panel.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/quality_settings.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_simulation.h"
#include "menus/localization/language_handler.h"
#include "menus/my_settings/settings.h"
#include "support/test_world.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
namespace ui = engine::ui;

// Builds the settings panel in a scene of its own, works its widgets and checks what reaches the
// stored preferences, the music, the quality level and the labels. SetUp writes the preferences
// before loading the scene, so the panel starts from known values. The panel is built hidden,
// which leaves the panel member null; a test that needs the widgets must first activate the object
// through its Settings component.
class SettingsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The observers are static and outlive a test's world, so entries from an earlier test must go
    // before a new panel is built.
    menus::LanguageHandler::observers.clear();
    menus::LanguageHandler::isSceneLoading = true;
    PlayerPrefs::SetInt("Music", 3);
    PlayerPrefs::SetInt("LanguageIndex", 0);
    // Starts at 1 so that choosing option 0 later is a real change.
    PlayerPrefs::SetInt("ThrottleMode", 1);
    engine::SceneManager::Register("SettingsPanelScene", 91, [](engine::SceneStages&) {
      GameObject* canvas = GameObject::Create("Canvas");
      canvas->AddComponent<ui::Canvas>();
      content::BuildSettingsPanel(canvas->transform());
    });
    engine::SceneManager::LoadScene("SettingsPanelScene");
    world.Step(2);
    panel = GameObject::Find("SettingsPanel");
  }

  testing_support::TestWorld world;
  GameObject* panel = nullptr;
};

TEST_F(SettingsPanelTest, BuiltHiddenWithTheMusicPlaying) {
  EXPECT_EQ(panel, nullptr) << "hidden objects are not found by name";
  auto* music = GameObject::Find("MenuMusic")->GetComponent<engine::AudioSource>();
  EXPECT_TRUE(music->isPlaying());
}

TEST_F(SettingsPanelTest, ControlsStoreWhatThePlayerChangesAndLanguageRelabelsThePanel) {
  // Passing true includes inactive objects; a search by name would not find the hidden panel.
  engine::FindObjectOfType<menus::MySettings::Settings>(true)->gameObject()->SetActive(true);
  world.Step();
  auto* title = ui::Find<ui::Text>("SettingsTitle");
  EXPECT_EQ(title->text, "SETTINGS");

  ASSERT_TRUE(ui::Click(ui::Find<ui::Toggle>("MusicToggle")));
  world.Step();
  // The default of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), 0);
  EXPECT_FALSE(GameObject::Find("MenuMusic")->GetComponent<engine::AudioSource>()->isPlaying());

  ASSERT_TRUE(ui::SelectOption(ui::Find<ui::Dropdown>("QualityDrop"), 1));
  EXPECT_EQ(PlayerPrefs::GetInt("Quality", -1), 1);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);

  ASSERT_TRUE(ui::SelectOption(ui::Find<ui::Dropdown>("ThrottleMode"), 0));
  EXPECT_EQ(PlayerPrefs::GetInt("ThrottleMode", -1), 0);

  ASSERT_TRUE(ui::DragSlider(ui::Find<ui::Slider>("FXVolume"), 0.25f));
  EXPECT_NEAR(PlayerPrefs::GetFloat("FXVolume"), 0.25f, 0.02f);

  auto* language = ui::Find<ui::Dropdown>("LanguageDrop");
  ASSERT_EQ(language->options.size(), 5u);
  ASSERT_TRUE(ui::SelectOption(language, 1));
  EXPECT_EQ(PlayerPrefs::GetInt("LanguageIndex", -1), 1);
  // The same Text object fetched before the change, so the label is rewritten in place.
  EXPECT_EQ(title->text, "AJUSTES");
  // The caption of the option chosen earlier must be translated too, not just the list of options.
  EXPECT_EQ(ui::Find<ui::Dropdown>("ThrottleMode")->captionText->text, "AUTO");
  EXPECT_EQ(ui::Find<ui::Dropdown>("SteerMode")->options[0], "INCLINAR");

  ASSERT_TRUE(ui::Click(ui::Find<ui::Button>("SettingsBack")));
  EXPECT_EQ(GameObject::Find("SettingsPanel"), nullptr);
}

}  // namespace
