/*
 * Builds the pause side of a ride's screen: the pause button, the riding help, the pause panel
 * with its settings, and the loading overlay. BuildPauseMenu adds the PauseMenu component first,
 * and the helpers then store their widgets in its fields and point their listeners at its methods.
 * AddFinishButtons gives the finish panel the same ways out through that same component. The
 * listeners hold a plain pointer to it, so it must live as long as the buttons do.
 */
#include "content/pause_panel.h"

#include <string>
#include <vector>

#include "content/ui_controls.h"
#include "content/ui_kit.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "menus/load_script.h"
#include "ride/input_system.h"
#include "ride/pause_menu.h"
#include "ride/starting_help.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
namespace ui = engine::ui;
using namespace kit;

const Vector2 kCentre{0.5f, 0.5f};
// The steering speed a player can choose; the first run stores 14.
constexpr float kSteerSpeedMin = 4.0f;
// With whole numbers only, the slider offers 27 speeds, from 4 to 30.
constexpr float kSteerSpeedMax = 30.0f;

// A screen-wide wash that also keeps touches off whatever lies under it.
GameObject* Backdrop(const std::string& name, Transform* parent, const Color& color) {
  GameObject* go = Group(name, parent);
  go->AddComponent<ui::Image>()->color = color;
  return go;
}

ui::Text* Caption(const std::string& name, Transform* parent, Vector2 position, const std::string& text) {
  return Label(name, parent, kCentre, position, {300.0f, 34.0f}, text, 22, ui::TextAnchor::MiddleLeft, kLight);
}

// The leave buttons of the pause and finish panels, captions translated.
ui::Button* LeaveButton(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position, Vector2 size,
                        const std::string& caption, const std::string& key, const Color& color, int fontSize) {
  ui::Button* button = MakeButton(name, parent, anchor, position, size, caption, color, fontSize);
  TranslateCaption(button->gameObject(), key);
  return button;
}

// Fills the right half of the pause plate, beside the buttons. Each listener drops the new value
// it is passed, so each control is also stored on the menu, which can read the setting from there.
void BuildSettings(Transform* plate, ride::PauseMenu* menu) {
  Translate(Caption("SteerSpeedCaption", plate, {170.0f, 175.0f}, "STEERING SPEED"), "STEERING_SPEED");
  ui::Slider* speed = MakeSlider("SteerSpeedSlider", plate, kCentre, {140.0f, 135.0f}, {240.0f, 36.0f});
  speed->minValue = kSteerSpeedMin;
  speed->maxValue = kSteerSpeedMax;
  speed->wholeNumbers = true;
  // Connected after the range is set, so that setting up the slider can't call SetSteerSpeed while
  // the menu's steerSpeed field is still unassigned.
  speed->onValueChanged.AddListener([menu](float) { menu->SetSteerSpeed(); });
  menu->steerSpeed = speed;
  // Starts empty; the number appears once the menu writes it.
  menu->steerValueText = Label("SteerSpeedValue", plate, kCentre, {305.0f, 135.0f}, {70.0f, 36.0f}, "", 26,
                               ui::TextAnchor::MiddleCenter, kAmber);

  Translate(Caption("SteerModeCaption", plate, {170.0f, 85.0f}, "STEERING"), "STEERING");
  ui::Dropdown* steer =
      MakeDropdown("SteerModeDropdown", plate, kCentre, {170.0f, 45.0f}, {300.0f, 44.0f}, {"TILT", "BUTTONS", "WHEEL"});
  // The keys must match the options above in number and order, because a choice is known by its
  // position: 0 is tilt, 1 buttons, 2 the wheel. Reordering one list alone would label a mode with
  // another's name.
  TranslateOptions(steer, {"STEER_TILT", "STEER_BUTTONS", "STEER_WHEEL"});
  steer->onValueChanged.AddListener([menu](int) { menu->SelectSteerMode(); });
  menu->steerMode = steer;

  Translate(Caption("ThrottleModeCaption", plate, {170.0f, -10.0f}, "THROTTLE"), "THROTTLE");
  ui::Dropdown* throttle =
      MakeDropdown("ThrottleModeDropdown", plate, kCentre, {170.0f, -50.0f}, {300.0f, 44.0f}, {"AUTO", "MANUAL"});
  // The same pairing holds here: position 0 is automatic throttle, 1 manual.
  TranslateOptions(throttle, {"THROTTLE_AUTO", "THROTTLE_MANUAL"});
  throttle->onValueChanged.AddListener([menu](int) { menu->SelectThrottleMode(); });
  menu->throttleMode = throttle;

  ui::Toggle* keyboard = MakeToggle("KeyboardToggle", plate, kCentre, {45.0f, -120.0f}, {40.0f, 40.0f});
  keyboard->onValueChanged.AddListener([menu](bool) { menu->SetUseKeyboard(); });
  menu->useKeyboard = keyboard;
  ui::Text* keyboardCaption = Label("KeyboardCaption", plate, kCentre, {195.0f, -120.0f}, {240.0f, 40.0f},
                                    "KEYBOARD CONTROLS", 22, ui::TextAnchor::MiddleLeft, kLight);
  // A long translation shrinks to fit the 240 wide box; the cap keeps a short one from growing
  // past 22, the size of the other captions.
  keyboardCaption->bestFit = true;
  keyboardCaption->bestFitMaxSize = 22;
  Translate(keyboardCaption, "KEYBOARD_CONTROLS");
}

// The whole panel hangs under the backdrop, so switching that one object on or off shows or hides
// the plate, the buttons and the settings together.
void BuildPausePanel(Transform* canvas, ride::PauseMenu* menu) {
  GameObject* panel = Backdrop("PausePanel", canvas, Color(0.0f, 0.0f, 0.0f, 0.45f));
  GameObject* plate = Plate("PausePlate", panel->transform(), kCentre, {0.0f, 0.0f}, {740.0f, 500.0f}, kPanel, 20.0f);
  Transform* t = plate->transform();
  Translate(Label("PauseTitle", t, {0.5f, 1.0f}, {0.0f, -45.0f}, {600.0f, 60.0f}, "PAUSED", 44,
                  ui::TextAnchor::MiddleCenter, kAmber),
            "PAUSED");

  // Shared by the four buttons of the left column. They step down by 85 from 130 to -125, which
  // leaves 17 between buttons 68 high.
  const Vector2 size{270.0f, 68.0f};
  LeaveButton("ResumeButton", t, kCentre, {-190.0f, 130.0f}, size, "RESUME", "RESUME", kAmber, 30)
      ->onClick.AddListener([menu] { menu->Resume(); });
  LeaveButton("RetryButton", t, kCentre, {-190.0f, 45.0f}, size, "RETRY", "RETRY", kLight, 26)
      ->onClick.AddListener([menu] { menu->Retry(); });
  // The way back to the garage is the menu's Exit method; leaving for the title menu is the
  // separate MainMenuBtn below.
  LeaveButton("GarageButton", t, kCentre, {-190.0f, -40.0f}, size, "GARAGE", "GARAGE", kLight, 26)
      ->onClick.AddListener([menu] { menu->Exit(); });
  LeaveButton("MainMenuButton", t, kCentre, {-190.0f, -125.0f}, size, "MAIN MENU", "MAIN_MENU", kLight, 26)
      ->onClick.AddListener([menu] { menu->MainMenuBtn(); });

  BuildSettings(t, menu);
  // Switched off only after everything is built, and handed to the menu so that it can be shown
  // later.
  panel->SetActive(false);
  menu->pauseMenu = panel;
}

// What the controls do, over the top of the road between the pause button and the view button, below
// the countdown; it lets every touch through to the controls. Long translations shrink to fit.
void BuildHelp(Transform* canvas) {
  constexpr float kWidth = 740.0f;
  // Below the countdown, clear of every control.
  GameObject* help = Plate("StartingHelp", canvas, {0.5f, 1.0f}, {0.0f, -262.0f}, {kWidth, 230.0f}, kPanel, 16.0f);
  help->GetComponent<ui::Image>()->raycastTarget = false;
  Transform* t = help->transform();
  Translate(Label("HelpTitle", t, {0.5f, 1.0f}, {0.0f, -28.0f}, {kWidth - 40.0f, 40.0f}, "HOW TO RIDE", 30,
                  ui::TextAnchor::MiddleCenter, kAmber),
            "HELP_TITLE");
  // A line's position also makes its translation key, HELP_LINE_0 to HELP_LINE_4. Inserting or
  // moving a line here shifts the keys, so the translations have to move with it.
  const std::vector<std::string> lines = {
      "Hold GAS to ride faster, BRAKE to slow down",
      "Steer with < and > and pass close to the cars for coins",
      "WHEELIE lifts the front wheel, HORN sounds the horn",
      "II pauses the ride: choose tilt, buttons or a wheel there",
      "Keyboard: A D steer, W gas, S brake, Esc pause (any of them switches it on)",
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    // Each line sits 32 below the one before, from -70 for the first to -198 for the fifth. A
    // sixth would land at -230, on the lower edge of the plate.
    ui::Text* line = Label("HelpLine " + std::to_string(i), t, {0.5f, 1.0f},
                           {0.0f, -70.0f - 32.0f * static_cast<float>(i)}, {kWidth - 40.0f, 32.0f}, lines[i], 22);
    // Without wrapping, a long line has to shrink, from 22 down to 14 at the least, instead of
    // breaking into the row below.
    line->wrap = false;
    line->bestFit = true;
    line->bestFitMaxSize = 22;
    line->bestFitMinSize = 14;
    Translate(line, "HELP_LINE_" + std::to_string(i));
  }
  help->AddComponent<ride::StartingHelp>();
}

// The loading overlay with its bar, and the loader the pause menu starts its loads on (on an object
// of its own, active all the time, so a load can start while the overlay is still hidden).
void BuildLoading(Transform* canvas, ride::PauseMenu* menu) {
  GameObject* overlay = Backdrop("LoadingScreen", canvas, Color(0.04f, 0.05f, 0.07f, 0.96f));
  Translate(Label("LoadingTitle", overlay->transform(), kCentre, {0.0f, 40.0f}, {600.0f, 60.0f}, "LOADING", 40,
                  ui::TextAnchor::MiddleCenter, kAmber),
            "LOADING");
  ui::Slider* bar = MakeSlider("LoadingBar", overlay->transform(), kCentre, {0.0f, -30.0f}, {600.0f, 28.0f});
  bar->minValue = 0.0f;
  bar->maxValue = 100.0f;
  // The bar only reports progress; a touch must not drag it.
  bar->interactable = false;
  overlay->SetActive(false);
  menu->LoadingScreen = overlay;

  auto* loader = GameObject::Create("SceneLoader", canvas)->AddComponent<menus::LoadScript>();
  // The overlay itself serves as the loader's scene object, so its title and bar appear together.
  // The pause menu holds the same overlay and can show it too.
  loader->LoadingScene = overlay;
  loader->LoadingBar = bar;
  menu->SceneLoading = loader;
}

}  // namespace

// The input system must not be null, since the PauseMenu component goes onto its object. The
// result carries the menu, which AddFinishButtons needs, and the pause button, so the caller can
// reach both.
PauseMenuParts BuildPauseMenu(Transform* canvas, ride::InputSystem* input) {
  PauseMenuParts parts;
  // Has to come first: each listener and helper below captures this pointer or writes to its
  // fields.
  parts.menu = input->gameObject()->AddComponent<ride::PauseMenu>();
  ride::PauseMenu* menu = parts.menu;

  ui::Button* pause =
      MakeButton("PauseButton", canvas, {0.0f, 1.0f}, {70.0f, -130.0f}, {100.0f, 64.0f}, "II", kControl, 34);
  pause->onClick.AddListener([menu] { menu->Pause(); });
  parts.pauseButton = pause->gameObject();

  BuildHelp(canvas);
  BuildPausePanel(canvas, menu);
  BuildLoading(canvas, menu);
  return parts;
}

// Takes the menu made by BuildPauseMenu, so that must have run before. The three buttons stand 185
// apart and are 170 wide, leaving 15 between them. There is no RESUME here, as the ride is over.
void AddFinishButtons(Transform* finishPanel, ride::PauseMenu* menu) {
  const Vector2 bottom{0.5f, 0.0f};
  const Vector2 size{170.0f, 64.0f};
  LeaveButton("FinishRetryButton", finishPanel, bottom, {-185.0f, 60.0f}, size, "RETRY", "RETRY", kAmber, 24)
      ->onClick.AddListener([menu] { menu->Retry(); });
  LeaveButton("FinishGarageButton", finishPanel, bottom, {0.0f, 60.0f}, size, "GARAGE", "GARAGE", kLight, 24)
      ->onClick.AddListener([menu] { menu->Exit(); });
  LeaveButton("FinishMenuButton", finishPanel, bottom, {185.0f, 60.0f}, size, "MAIN MENU", "MAIN_MENU", kLight, 24)
      ->onClick.AddListener([menu] { menu->MainMenuBtn(); });
}

}  // namespace content
