// The settings panels and the small scene components acting on settings: label tables, the
// end-of-frame toggle writes, the music switch, quality levels reaching the renderer, and the
// lighting copy onto run-time copies of a scene part.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "menus/audio_stoper.h"
#include "menus/lightmap_base.h"
#include "menus/lightmap_prefab.h"
#include "menus/my_settings/settings.h"
#include "menus/settings_loader.h"
#include "menus/settings_menu.h"
#include "menus/settings_script.h"
#include "menus/stored_quality.h"
#include "ride/input_system.h"
#include "support/test_world.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::QualitySettings;
namespace ui = engine::ui;

// Checks settings in both directions: stored values are read into widgets, sound, renderer and
// camera when a component starts, and widget changes go back to the store through the panels'
// methods. The base fixture holds the world and builds each widget on an object of its own;
// derived fixtures add the music switch and tinted scene parts. References and stored values are
// normally set before the first step, since that is when most of these components read them. The
// switches store 3 for on and 0 for off, and a stored 1 counts as off. Sliders and dropdowns are
// stored during the call, toggles only once the frame ends.
class SettingsTest : public ::testing::Test {
 protected:
  template <class T>
  T* Widget(const std::string& name) {
    return GameObject::Create(name)->AddComponent<T>();
  }

  // The starting text stands for what the scene's designer typed, so a label that nothing wrote to
  // can be recognised.
  ui::Text* LabelShowing(const std::string& text) {
    ui::Text* label = Widget<ui::Text>("Label");
    label->text = text;
    return label;
  }

  // With playOnAwake off, the sound plays only when a component or a test starts it; looping keeps
  // it from running out during a test.
  engine::AudioSource* MusicSource(const std::string& name = "Music") {
    auto* source = Widget<engine::AudioSource>(name);
    source->SetClip(engine::Synth::MenuMusic());
    source->loop = true;
    source->playOnAwake = false;
    return source;
  }

  testing_support::TestWorld world;
};

TEST_F(SettingsTest, SettingsMenuLabelsFollowTheirTablesAndLeaveOtherValuesAsDesigned) {
  struct Case {
    int resolution;
    const char* resolutionLabel;
    int quality;
    const char* qualityLabel;
  };
  // Only quality levels 0, 3 and 5 have a label, so 2 and 4 leave the text alone, as do the
  // resolutions 3 and -1 on either side of the table.
  const Case cases[] = {{0, "500", 0, "Low"},
                        {1, "720P", 3, "Medium"},
                        {2, "1080P", 5, "High"},
                        {3, "as designed", 2, "as designed"},
                        {-1, "as designed", 4, "as designed"}};
  for (const Case& c : cases) {
    PlayerPrefs::SetInt("Resolution", c.resolution);
    PlayerPrefs::SetInt("Quality", c.quality);
    // A new menu is built for each case because the labels are filled from the store at its start.
    auto* menu = Widget<menus::SettingsMenu>("SettingsMenu");
    menu->currentResolution = LabelShowing("as designed");
    menu->currentQuality = LabelShowing("as designed");
    world.Step();
    EXPECT_EQ(menu->currentResolution->text, c.resolutionLabel) << "Resolution " << c.resolution;
    EXPECT_EQ(menu->currentQuality->text, c.qualityLabel) << "Quality " << c.quality;
  }
}

TEST_F(SettingsTest, SettingsMenuStartsFromTheStoreWithUnseededKeysAtZero) {
  PlayerPrefs::SetInt("ShowDistance", 3);
  PlayerPrefs::SetInt("CoinAudio", 1);  // not the marker: off
  PlayerPrefs::SetFloat("MusicVolume", 0.7f);
  auto* menu = Widget<menus::SettingsMenu>("SettingsMenu");
  menu->showDistance = Widget<ui::Toggle>("ShowDistance");
  menu->coinAudio = Widget<ui::Toggle>("CoinAudio");
  // Switched on beforehand, so ending up off shows that the start wrote the toggle. The engine
  // slider's 0.5 serves the same purpose for its missing key.
  menu->coinAudio->SetIsOn(true);
  menu->engineVolume = Widget<ui::Slider>("EngineVolume");
  menu->engineVolume->SetValue(0.5f);
  menu->musicVolume = Widget<ui::Slider>("MusicVolume");
  world.Step();
  EXPECT_TRUE(menu->showDistance->isOn());
  EXPECT_FALSE(menu->coinAudio->isOn());
  EXPECT_FLOAT_EQ(menu->engineVolume->value(), 0.0f) << "\"EngineVolume\" is never seeded";
  EXPECT_FLOAT_EQ(menu->musicVolume->value(), 0.7f);

  // Moving a slider here does not store it; the matching Set method does, and without waiting for
  // a step.
  menu->engineVolume->SetValue(0.25f);
  menu->SetEngineVolume();
  menu->musicVolume->SetValue(0.4f);
  menu->SetMusicVolume();
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("EngineVolume"), 0.25f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.4f);
}

TEST_F(SettingsTest, ResolutionIsOnlyStoredAndShown) {
  auto* menu = Widget<menus::SettingsMenu>("SettingsMenu");
  menu->currentResolution = LabelShowing("as designed");
  world.Step();
  // Taken after the start, so the last check sees only what SetResolution does to the renderer.
  const int quality = QualitySettings::GetQualityLevel();
  menu->SetResolution(1);
  EXPECT_EQ(PlayerPrefs::GetInt("Resolution", -1), 1);
  EXPECT_EQ(menu->currentResolution->text, "720P");
  EXPECT_EQ(QualitySettings::GetQualityLevel(), quality);
}

// SettingsMenu applies the expensive changes (anti-aliasing) at once; the dropdown panel does not.
TEST_F(SettingsTest, QualityLevelsReachTheRenderer) {
  auto* menu = Widget<menus::SettingsMenu>("SettingsMenu");
  menu->currentQuality = LabelShowing("as designed");
  auto* panel = Widget<menus::MySettings::Settings>("Settings");
  panel->qualityDrop = Widget<ui::Dropdown>("QualityDrop");
  // The options are the renderer's own level names in order, so a dropdown index is also a quality
  // level.
  panel->qualityDrop->options = QualitySettings::names();
  world.Step();

  menu->SetQualityLevel(5);
  EXPECT_EQ(PlayerPrefs::GetInt("Quality", -1), 5);
  EXPECT_EQ(menu->currentQuality->text, "High");
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
  // The expected value comes from the level table, so the test holds if a level's settings are
  // retuned.
  EXPECT_EQ(QualitySettings::antiAliasing(), QualitySettings::levels()[5].antiAliasing);

  // The level drops from 5 to 1 while anti-aliasing keeps level 5's value, which is how the two
  // panels differ.
  panel->qualityDrop->SetValue(1);
  panel->SetQualityLevel();
  EXPECT_EQ(PlayerPrefs::GetInt("Quality", -1), 1);
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  EXPECT_EQ(QualitySettings::antiAliasing(), QualitySettings::levels()[5].antiAliasing)
      << "anti-aliasing waits for an expensive change";
}

TEST_F(SettingsTest, StoredQualityIsAppliedWhenASceneStartsOnlyOnceChosen) {
  // Read from the renderer instead of written as a number, so the test does not depend on which
  // level is the default.
  const int engineDefault = QualitySettings::GetQualityLevel();
  // No step follows: the component does its work while it is being added, so the check can come
  // straight after.
  Widget<menus::StoredQuality>("Quality");
  EXPECT_EQ(QualitySettings::GetQualityLevel(), engineDefault) << "never chosen: the engine's default stays";

  PlayerPrefs::SetInt("Quality", 1);
  Widget<menus::StoredQuality>("Quality");
  EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
  // Anti-aliasing follows the level here, so this component applies the expensive changes too, as
  // SettingsMenu does.
  EXPECT_EQ(QualitySettings::antiAliasing(), QualitySettings::levels()[1].antiAliasing);
}

TEST_F(SettingsTest, QualityDropdownShowsTheRenderersLevelUntilOneIsChosen) {
  // Set on the renderer alone; the Quality key stays absent, so the dropdown has to take its 4
  // from the renderer.
  QualitySettings::SetQualityLevel(4);
  auto* panel = Widget<menus::MySettings::Settings>("Settings");
  panel->qualityDrop = Widget<ui::Dropdown>("QualityDrop");
  panel->qualityDrop->options = QualitySettings::names();
  world.Step();
  EXPECT_EQ(panel->qualityDrop->value(), 4);
}

// Each toggle write waits for the end of the frame and stores the toggle's state then.
TEST_F(SettingsTest, ToggleSettingsAreWrittenAtTheEndOfTheFrameWithTheFinalState) {
  auto* menu = Widget<menus::SettingsMenu>("SettingsMenu");
  menu->showDistance = Widget<ui::Toggle>("ShowDistance");
  menu->coinAudio = Widget<ui::Toggle>("CoinAudio");
  auto* panel = Widget<menus::MySettings::Settings>("Settings");
  panel->Effect = Widget<ui::Toggle>("Effect");
  panel->camVibrate = Widget<ui::Toggle>("CamVibrate");
  world.Step();

  // Every setter takes both panels and uses one, so a single table covers two classes. The lambdas
  // capture nothing, which lets them convert to a plain function pointer.
  struct Case {
    const char* key;
    ui::Toggle* toggle;
    void (*set)(menus::SettingsMenu*, menus::MySettings::Settings*);
  };
  const Case cases[] = {
      {"ShowDistance", menu->showDistance.get(), [](auto* m, auto*) { m->SetShowDistance(); }},
      {"CoinAudio", menu->coinAudio.get(), [](auto* m, auto*) { m->SetCoinAudio(); }},
      {"Effect", panel->Effect.get(), [](auto*, auto* s) { s->Set_Effect(); }},
      {"Vibrate", panel->camVibrate.get(), [](auto*, auto* s) { s->Set_CamVibrate(); }},
  };
  for (const Case& c : cases) {
    // 7 is neither the on value 3 nor the off value 0, so any early write would show.
    PlayerPrefs::SetInt(c.key, 7);
    c.toggle->SetIsOn(true);
    c.set(menu, panel);
    EXPECT_EQ(PlayerPrefs::GetInt(c.key), 7) << c.key << " is not written before the end of the frame";
    // Tapped twice more in the same frame: on, off, on.
    c.toggle->SetIsOn(false);
    // Each tap asks for another write. All of them must end with the state at the end of the
    // frame, so on, off, on gives 3.
    c.set(menu, panel);
    c.toggle->SetIsOn(true);
    c.set(menu, panel);
    world.Step();
    EXPECT_EQ(PlayerPrefs::GetInt(c.key), 3) << c.key;

    c.toggle->SetIsOn(false);
    c.set(menu, panel);
    world.Step();
    EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), 0) << c.key;
  }
}

TEST_F(SettingsTest, PanelStartsFromTheStoreAndWritesEveryChange) {
  PlayerPrefs::SetInt("Vibrate", 3);
  // 1 is not the on marker, so Effect must start off although its key holds a nonzero value.
  PlayerPrefs::SetInt("Effect", 1);
  PlayerPrefs::SetFloat("MusicVolume", 0.7f);
  PlayerPrefs::SetFloat("FXVolume", 0.6f);
  PlayerPrefs::SetInt("SteerMode", 2);
  PlayerPrefs::SetInt("ThrottleMode", 1);
  auto* panel = Widget<menus::MySettings::Settings>("Settings");
  panel->Effect = Widget<ui::Toggle>("Effect");
  panel->camVibrate = Widget<ui::Toggle>("CamVibrate");
  panel->musicVolume = Widget<ui::Slider>("MusicVolume");
  panel->fxVolume = Widget<ui::Slider>("FXVolume");
  panel->steerMode = Widget<ui::Dropdown>("SteerMode");
  // Three entries give the stored index 2 a valid place; the throttle list needs only two for its
  // stored 1.
  panel->steerMode->options = {"Tilt", "Buttons", "Wheel"};
  panel->throttleMode = Widget<ui::Dropdown>("ThrottleMode");
  panel->throttleMode->options = {"Auto", "Manual"};
  world.Step();
  EXPECT_FALSE(panel->Effect->isOn());
  EXPECT_TRUE(panel->camVibrate->isOn());
  EXPECT_FLOAT_EQ(panel->musicVolume->value(), 0.7f);
  EXPECT_FLOAT_EQ(panel->fxVolume->value(), 0.6f);
  EXPECT_EQ(panel->steerMode->value(), 2);
  EXPECT_EQ(panel->throttleMode->value(), 1);

  // None of these writes waits for the end of the frame, so the store is checked without a step.
  // Both modes go to 0 from nonzero values, and the -1 fallback rules out a missing key.
  panel->musicVolume->SetValue(0.2f);
  panel->Set_MusicVolume();
  panel->fxVolume->SetValue(0.9f);
  panel->Set_FXVolume();
  panel->steerMode->SetValue(0);
  panel->SelectSteerMode();
  panel->throttleMode->SetValue(0);
  panel->SelectThrottleMode();
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.2f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("FXVolume"), 0.9f);
  EXPECT_EQ(PlayerPrefs::GetInt("SteerMode", -1), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("ThrottleMode", -1), 0);
}

TEST_F(SettingsTest, ModeChoicesRefreshAnInputSystemOnTheSameObject) {
  GameObject* go = GameObject::Create("Settings");
  // The panel is given no reference to the input system; sharing one object is what links them.
  auto* input = go->AddComponent<ride::InputSystem>();
  auto* panel = go->AddComponent<menus::MySettings::Settings>();
  panel->steerMode = Widget<ui::Dropdown>("SteerMode");
  panel->steerMode->options = {"Tilt", "Buttons", "Wheel"};
  panel->throttleMode = Widget<ui::Dropdown>("ThrottleMode");
  panel->throttleMode->options = {"Auto", "Manual"};
  world.Step();

  panel->steerMode->SetValue(2);
  panel->SelectSteerMode();
  // Checked without a step: the choice reaches the input system within the call, where index 2
  // becomes SteeringWheel.
  EXPECT_EQ(input->steerMode, ride::SteerMode::SteeringWheel);
  panel->throttleMode->SetValue(1);
  panel->SelectThrottleMode();
  EXPECT_EQ(input->throttleMode, ride::ThrottleMode::Manual);
}

// Runs the same checks against two components with the same switch: SettingsScript, which also
// swaps a picture, and SettingsLoader, which has none.
class MusicTest : public SettingsTest {
 protected:
  // Store the Music key before the step that follows, as the component reads it at its start. The
  // picture branch alone sets script, so a test that builds repeatedly clears it first.
  void Build(bool withPicture) {
    source = MusicSource();
    toggle = Widget<ui::Toggle>("MusicToggle");
    if (withPicture) {
      auto* s = Widget<menus::SettingsScript>("SettingsScript");
      s->musicSource = source;
      s->musicToggle = toggle;
      s->AudioImg = Widget<ui::Image>("AudioImg");
      // The sprites need only names, which Picture() reads back to tell which one is shown.
      s->OnImg.name = "on";
      s->OffImg.name = "off";
      script = s;
      toggleMusic = [s] { s->toggleMusic(); };
    } else {
      auto* l = Widget<menus::SettingsLoader>("SettingsLoader");
      l->musicSource = source;
      l->musicToggle = toggle;
      toggleMusic = [l] { l->toggleMusic(); };
    }
    // The listener looks up toggleMusic when it fires, not when it is added, so after another
    // Build an older toggle would drive the newest component.
    toggle->onValueChanged.AddListener([this](bool) { toggleMusic(); });
  }

  std::string Picture() const { return script ? script->AudioImg->sprite.name : "none"; }

  engine::AudioSource* source = nullptr;
  ui::Toggle* toggle = nullptr;
  menus::SettingsScript* script = nullptr;
  std::function<void()> toggleMusic;
};

TEST_F(MusicTest, StoredMusicMarkerDecidesTheToggleAndWhetherTheMusicPlays) {
  struct Case {
    bool hasKey;
    int music;
    bool on;
  };
  // Only exactly 3 means on: a missing key, 1 and 0 all leave the toggle off and the music silent.
  const Case cases[] = {{false, 0, false}, {true, 3, true}, {true, 1, false}, {true, 0, false}};
  for (bool withPicture : {false, true}) {
    for (const Case& c : cases) {
      // The store keeps its values between cases of one test, so the absent case needs the key
      // removed.
      PlayerPrefs::DeleteKey("Music");
      if (c.hasKey) PlayerPrefs::SetInt("Music", c.music);
      PlayerPrefs::SetFloat("MusicVolume", 0.4f);
      script = nullptr;
      Build(withPicture);
      world.Step();
      const std::string what = std::string(withPicture ? "SettingsScript" : "SettingsLoader") + ", Music " +
                               (c.hasKey ? std::to_string(c.music) : "absent");
      EXPECT_EQ(toggle->isOn(), c.on) << what;
      EXPECT_EQ(source->isPlaying(), c.on) << what;
      // The volume is taken over even when the music stays off, so it is right once the music is
      // switched on.
      EXPECT_FLOAT_EQ(source->volume(), 0.4f) << what;
      if (withPicture) {
        EXPECT_EQ(Picture(), c.on ? "on" : "off") << what;
      }
      if (c.hasKey) {
        EXPECT_EQ(PlayerPrefs::GetInt("Music"), c.music) << what << ": starting stores nothing";
      }
    }
  }
}

TEST_F(MusicTest, SwitchingOffPausesAndSwitchingOnResumes) {
  for (bool withPicture : {false, true}) {
    PlayerPrefs::SetInt("Music", 3);
    script = nullptr;
    Build(withPicture);
    // A full second of playing gives the tune a position clearly past 0.5 s, so a pause can be
    // told from a stop that rewinds.
    world.StepSeconds(1.0);
    ASSERT_TRUE(source->isPlaying());

    // This alone sets off the change: the toggle's listener, added in Build, calls toggleMusic.
    toggle->SetIsOn(false);
    EXPECT_EQ(PlayerPrefs::GetInt("Music"), 3) << "written one frame later";
    world.Step();
    EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), 0);
    EXPECT_FALSE(source->isPlaying());
    const float heldAt = source->time();
    EXPECT_GT(heldAt, 0.5f) << "paused, not stopped: the tune keeps its place";
    if (withPicture) {
      EXPECT_EQ(Picture(), "off");
    }

    // Had the tune run on unheard for this half second, it would be about 0.5 s ahead, far outside
    // the 0.05 s allowed below. That margin covers the frame played after resuming.
    world.StepSeconds(0.5);
    toggle->SetIsOn(true);
    world.Step();
    EXPECT_EQ(PlayerPrefs::GetInt("Music"), 3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), heldAt, 0.05f) << "picks up where it was paused";
    if (withPicture) {
      EXPECT_EQ(Picture(), "on");
    }
  }
}

TEST_F(MusicTest, SeveralTapsInOneFrameStoreTheLastState) {
  PlayerPrefs::SetInt("Music", 3);
  Build(true);
  world.Step();
  // From on, the taps go off, on, off, so the store, the sound and the picture must all agree on
  // off.
  toggle->SetIsOn(false);
  toggle->SetIsOn(true);
  toggle->SetIsOn(false);
  world.Step();
  EXPECT_EQ(PlayerPrefs::GetInt("Music", -1), 0);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(Picture(), "off");
}

TEST_F(MusicTest, SettingsLoaderGivesTheMainCameraTheMenusSixteenByNine) {
  GameObject* eye = GameObject::Create("Main Camera");
  // The tag, not the object's name, is what marks a camera as the main one.
  eye->tag = engine::Camera::kMainCameraTag;
  auto* camera = eye->AddComponent<engine::Camera>();
  // Starts at about 2.22, wider than the 1.78 of 16:9, so the aspect has to be changed to pass.
  camera->SetAspect(2400.0f / 1080.0f);
  Build(false);
  world.Step();
  EXPECT_FLOAT_EQ(camera->aspect(), 16.0f / 9.0f);
}

TEST_F(SettingsTest, AudioStoperStopsItsSoundOnlyWhenMusicIsExactlyZero) {
  struct Case {
    bool hasKey;
    int music;
    bool keepsPlaying;
  };
  // An absent key reads as 0 and stops the sound. A 1 keeps it playing, unlike the music switch,
  // where only 3 counts as on.
  const Case cases[] = {{false, 0, false}, {true, 0, false}, {true, 3, true}, {true, 1, true}};
  for (const Case& c : cases) {
    PlayerPrefs::DeleteKey("Music");
    if (c.hasKey) PlayerPrefs::SetInt("Music", c.music);
    engine::AudioSource* source = MusicSource("Crowd");
    source->Play();
    // Added to the source's own object and given no reference; the check on Audio shows that it
    // finds the source itself.
    auto* stoper = source->gameObject()->AddComponent<menus::AudioStoper>();
    world.Step();
    EXPECT_EQ(stoper->Audio.get(), source);
    EXPECT_EQ(stoper->n, c.music);
    EXPECT_EQ(source->isPlaying(), c.keepsPlaying) << "Music " << (c.hasKey ? std::to_string(c.music) : "absent");
  }
}

// Colour stands in for the copied look: each piece has its own tint, so a copied colour shows
// which piece it came from.
class LightmapTest : public SettingsTest {
 protected:
  // A scene part of `parts` renderers tinted `tint`, `tint` * 0.5, ...
  GameObject* Part(const std::string& name, int parts, float tint) {
    GameObject* root = GameObject::Create(name);
    for (int i = 0; i < parts; ++i) {
      GameObject* piece = GameObject::Create(name + " piece", root->transform());
      // With a tint of 0.9 the pieces get 0.9, 0.45 and 0.3, as the divisor grows by one each
      // time.
      piece->AddComponent<engine::MeshRenderer>()->color = engine::Color(tint / static_cast<float>(1 + i));
    }
    return root;
  }
  // Pieces are compared by index, so the tests rely on renderers being returned in the same order
  // for the base and the copy.
  std::vector<engine::MeshRenderer*> Renderers(GameObject* go) {
    return go->GetComponentsInChildren<engine::MeshRenderer>(true);
  }
};

TEST_F(LightmapTest, CopiesTheLookOfTheBaseWithTheSameIdPartByPart) {
  // Two bases with different ids and tints: taking the first one found would give 0.9 instead of
  // the 0.3 expected for id 2.
  GameObject* sunny = Part("Sunny", 2, 0.9f);
  sunny->AddComponent<menus::LightmapBase>()->lightmapId = 1;
  GameObject* shaded = Part("Shaded", 2, 0.3f);
  shaded->AddComponent<menus::LightmapBase>()->lightmapId = 2;
  GameObject* copy = Part("Copy", 3, 1.0f);
  auto* prefab = copy->AddComponent<menus::LightmapPrefab>();
  prefab->lightmapID = 2;
  world.Step();

  // Two is the number of renderers in the matching base, not the three of the copy.
  EXPECT_EQ(prefab->targetLightmaps.size(), 2u);
  const auto mine = Renderers(copy);
  const auto theirs = Renderers(shaded);
  EXPECT_EQ(mine[0]->color, theirs[0]->color);
  EXPECT_EQ(mine[1]->color, theirs[1]->color);
  EXPECT_EQ(mine[2]->color, engine::Color(1.0f / 3.0f)) << "no base part for it: unchanged";
}

TEST_F(LightmapTest, ACopyWithFewerPartsTakesWhatMatchesAndSaysSo) {
  GameObject* base = Part("Base", 3, 0.5f);
  base->AddComponent<menus::LightmapBase>()->lightmapId = 4;
  GameObject* copy = Part("Copy", 2, 1.0f);
  copy->AddComponent<menus::LightmapPrefab>()->lightmapID = 4;
  world.Step();
  // The copy's second piece goes from 0.5 to the base's 0.25; the base's third piece has no
  // counterpart and is reported as an error.
  EXPECT_EQ(Renderers(copy)[1]->color, Renderers(base)[1]->color);
  EXPECT_TRUE(world.HasLog("LightmapPrefab: Copy has 2 renderers", engine::LogLevel::Error));
}

}  // namespace
