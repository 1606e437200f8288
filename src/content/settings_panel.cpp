/*
 * Builds the settings screen as rows under one plate, plus a separate music object that stays
 * active while the plate is hidden. Most controls are stored in a field of a settings component,
 * and their change listeners call that component's setters without passing the new value on. The
 * music switch and the language list work the same way through components of their own. Rows are
 * placed by index with one shared formula. The panel is deactivated last, once everything is
 * wired, and is handed back for the caller to show.
 */
#include "content/settings_panel.h"

#include <array>
#include <memory>
#include <string>

#include "content/games_sign_in_toggle.h"
#include "content/ui_controls.h"
#include "content/ui_kit.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/render/quality_settings.h"
#include "engine/render/texture.h"
#include "engine/ui/image.h"
#include "menus/localization/language_handler.h"
#include "menus/localization/select_language_handler.h"
#include "menus/localization/ui_text_observer.h"
#include "menus/my_settings/settings.h"
#include "menus/settings_script.h"
#include "menus/sign_in_button.h"
#include "menus/stored_quality.h"
#include "menus/target_frame_rate.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
namespace ui = engine::ui;
using namespace kit;

// Row 8 lies at 220 - 8 * 54 = -212. A row 9 would lie at -266 and run into the buttons along the
// bottom, which sit 48 above the panel's lower edge, at -282.
constexpr float kRowHeight = 54.0f;
constexpr float kFirstRow = 220.0f;
const Vector2 kCentre{0.5f, 0.5f};
const Vector2 kControlSize{320.0f, 44.0f};
// Controls are 320 wide round x = 170 and so span 10 to 330. The captions mirror them, from -330
// to -10, which leaves a gap of 20 between the columns.
constexpr float kControlX = 170.0f;

// The music switch's lamp: amber while the music plays, grey when it is off.
ui::Sprite Lamp(const std::string& name, std::array<uint8_t, 4> rgba) {
  ui::Sprite sprite;
  sprite.name = name;
  sprite.texture = engine::Texture::Create(1, 1, rgba);
  return sprite;
}

// Rows count downwards from the top: row 2 gives 220 - 54 * 2 = 112 above the panel's centre.
float RowY(int row) { return kFirstRow - kRowHeight * static_cast<float>(row); }

void RowCaption(Transform* panel, int row, const std::string& english, const std::string& key) {
  Translate(Label("Caption " + key, panel, kCentre, {-170.0f, RowY(row)}, {320.0f, kRowHeight}, english, 24,
                  ui::TextAnchor::MiddleLeft, kLight),
            key);
}

// The list may be empty, as for the language row, whose options come later.
ui::Dropdown* RowDropdown(Transform* panel, int row, const std::string& name, const std::vector<std::string>& english) {
  return MakeDropdown(name, panel, kCentre, {kControlX, RowY(row)}, kControlSize, english);
}

// The object is created without a parent, so hiding the panel neither stops the tune nor
// deactivates the other components put here.
engine::AudioSource* BuildMusic() {
  // Static, so the tune is synthesised on the first call and later panels share the same clip.
  static const std::shared_ptr<engine::AudioClip> tune = engine::Synth::MenuMusic();
  GameObject* go = GameObject::Create("MenuMusic");
  auto* source = go->AddComponent<engine::AudioSource>();
  source->SetClip(tune);
  source->loop = true;
  // SettingsScript starts it when the music is switched on.
  source->playOnAwake = false;
  go->AddComponent<menus::TargetFrameRate>();
  go->AddComponent<menus::StoredQuality>();
  return source;
}

}  // namespace

// The language handler is made sure of first, before any caption below is given its translation
// key.
GameObject* BuildSettingsPanel(Transform* canvas) {
  menus::LanguageHandler::EnsureExists();
  engine::AudioSource* music = BuildMusic();

  // Solid: nothing of the scene behind shows through the settings.
  GameObject* panel = Plate("SettingsPanel", canvas, kCentre, {0.0f, 0.0f}, {760.0f, 660.0f}, kSolidPanel, 20.0f);
  Transform* root = panel->transform();
  Translate(Label("SettingsTitle", root, {0.5f, 1.0f}, {0.0f, -48.0f}, {700.0f, 56.0f}, "SETTINGS", 40,
                  ui::TextAnchor::MiddleCenter, kAmber),
            "SETTINGS");
  // Lives on the panel itself, the parent of the controls, so the pointer the listeners capture
  // belongs to the same object tree as the controls that call them.
  auto* settings = panel->AddComponent<menus::MySettings::Settings>();

  // Music: the switch lives on the always-active music object so the tune starts with the scene.
  RowCaption(root, 0, "MUSIC", "MUSIC");
  auto* script = music->gameObject()->AddComponent<menus::SettingsScript>();
  script->musicSource = music;
  // The box is centred at 170 - 130 = 40 and spans 18 to 62, near the left end of the control
  // column. The lamp, at 100, spans 88 to 112 beside it.
  script->musicToggle = MakeToggle("MusicToggle", root, kCentre, {kControlX - 130.0f, RowY(0)}, {44.0f, 44.0f});
  script->musicToggle->onValueChanged.AddListener([script](bool) { script->toggleMusic(); });
  // A corner radius of half the side makes the plate round. White leaves the lamp sprites' own
  // colours untinted.
  GameObject* lamp = Plate("MusicLamp", root, kCentre, {kControlX - 70.0f, RowY(0)}, {24.0f, 24.0f}, ui::Colors::white, 12.0f);
  script->AudioImg = lamp->GetComponent<ui::Image>();
  script->OnImg = Lamp("MusicOn", {242, 168, 28, 255});
  script->OffImg = Lamp("MusicOff", {90, 92, 100, 255});

  RowCaption(root, 1, "MUSIC VOLUME", "MUSIC_VOLUME");
  settings->musicVolume = MakeSlider("MusicVolume", root, kCentre, {kControlX, RowY(1)}, kControlSize);
  // Heard at once while dragging, not only from the next scene on.
  settings->musicVolume->onValueChanged.AddListener([settings, music](float volume) {
    // The setter takes no argument; the slider's value is passed directly only to the music
    // source.
    settings->Set_MusicVolume();
    music->SetVolume(volume);
  });

  RowCaption(root, 2, "EFFECTS VOLUME", "FX_VOLUME");
  settings->fxVolume = MakeSlider("FXVolume", root, kCentre, {kControlX, RowY(2)}, kControlSize);
  settings->fxVolume->onValueChanged.AddListener([settings](float) { settings->Set_FXVolume(); });

  RowCaption(root, 3, "CAMERA SHAKE", "CAMERA_SHAKE");
  settings->camVibrate = MakeToggle("CamVibrate", root, kCentre, {kControlX - 130.0f, RowY(3)}, {44.0f, 44.0f});
  settings->camVibrate->onValueChanged.AddListener([settings](bool) { settings->Set_CamVibrate(); });

  RowCaption(root, 4, "GRAPHICS", "QUALITY");
  // Two parallel lists: key i, such as "QUALITY_0", belongs to name i. kLevelCount and names()
  // must therefore agree in length and order.
  std::vector<std::string> levels;
  std::vector<std::string> levelKeys;
  for (int i = 0; i < engine::QualitySettings::kLevelCount; ++i) levelKeys.push_back("QUALITY_" + std::to_string(i));
  for (const std::string& name : engine::QualitySettings::names()) levels.push_back(name);
  settings->qualityDrop = RowDropdown(root, 4, "QualityDrop", levels);
  TranslateOptions(settings->qualityDrop.get(), levelKeys);
  settings->qualityDrop->onValueChanged.AddListener([settings](int) { settings->SetQualityLevel(); });

  RowCaption(root, 5, "STEERING", "STEERING");
  // The keys on the next line follow the order of these options, so a mode added or moved here
  // must be added or moved there too.
  settings->steerMode = RowDropdown(root, 5, "SteerMode", {"TILT", "BUTTONS", "WHEEL"});
  TranslateOptions(settings->steerMode.get(), {"STEER_TILT", "STEER_BUTTONS", "STEER_WHEEL"});
  settings->steerMode->onValueChanged.AddListener([settings](int) { settings->SelectSteerMode(); });

  RowCaption(root, 6, "THROTTLE", "THROTTLE");
  settings->throttleMode = RowDropdown(root, 6, "ThrottleMode", {"AUTO", "MANUAL"});
  TranslateOptions(settings->throttleMode.get(), {"THROTTLE_AUTO", "THROTTLE_MANUAL"});
  settings->throttleMode->onValueChanged.AddListener([settings](int) { settings->SelectThrottleMode(); });

  // The options are the translation file's language names, filled in when the panel first shows.
  RowCaption(root, 7, "LANGUAGE", "LANGUAGE");
  auto* language = panel->AddComponent<menus::SelectLanguageHandler>();
  language->dropDownListMultiLanguage = RowDropdown(root, 7, "LanguageDrop", {});
  language->dropDownListMultiLanguage->onValueChanged.AddListener([language](int) { language->SelectLanguage(); });

  // The games service's sign-out (and sign-in again).
  RowCaption(root, 8, "PLAY GAMES", "PLAY_GAMES");
  GamesSignInToggle::Attach(
      MakeButton("GamesSignOut", root, kCentre, {kControlX, RowY(8)}, kControlSize, "SIGN IN", kControl, 22));

  ui::Button* back = MakeButton("SettingsBack", root, {0.5f, 0.0f}, {0.0f, 48.0f}, {240.0f, 64.0f}, "BACK", kAmber, 28);
  TranslateCaption(back->gameObject(), "BACK");
  // Back only deactivates the panel, so its controls and listeners are kept for the next opening.
  // The reference is tested before use in case the panel is gone.
  engine::Ref<GameObject> shown = panel;
  back->onClick.AddListener([shown] {
    if (shown) shown->SetActive(false);
  });

  // The only way to the login page: riding never waits for it.
  ui::Button* signIn = MakeButton("SignInButton", root, {0.0f, 0.0f}, {140.0f, 48.0f}, {220.0f, 56.0f}, "SIGN IN");
  auto* signInButton = signIn->gameObject()->AddComponent<menus::SignInButton>();
  signInButton->caption = signIn->GetComponentInChildren<ui::Text>();
  TranslateCaption(signIn->gameObject(), "SIGN_IN");
  // Looked up after TranslateCaption, so that an observer it puts on the caption is found. The
  // component then holds both the text and its translation.
  signInButton->translation = signIn->GetComponentInChildren<menus::UITextObserver>();
  engine::Ref<menus::SignInButton> signInRef = signInButton;
  signIn->onClick.AddListener([signInRef] {
    if (signInRef) signInRef->Press();
  });

  panel->SetActive(false);
  return panel;
}

}  // namespace content
