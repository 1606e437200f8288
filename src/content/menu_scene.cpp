/*
 * Builds the title menu scene from code: a lit showroom with the player's bike, then a canvas of
 * panels whose buttons drive one MenuManager. BuildMenu is the entry point; it resets the render
 * settings first, because the showroom then adds its own ambient light to them. The panel builders
 * return their root objects, which BuildMenu stores on the manager so that it can switch between
 * them. One loading screen is shared by the manager, the LoadScript and the TakeInGame object.
 */
#include "content/menu_scene.h"

#include <algorithm>
#include <string>

#include "content/bike_builder.h"
#include "content/bike_tuning.h"
#include "content/lamp.h"
#include "content/level_theme.h"
#include "content/settings_panel.h"
#include "content/solid.h"
#include "content/ui_controls.h"
#include "content/ui_kit.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "framework/all_button_actions.h"
#include "framework/plugin_manager.h"
#include "framework/server_data_handler.h"
#include "menus/load_script.h"
#include "menus/menu_manager.h"
#include "menus/page_reporter.h"
#include "menus/pref_keys.h"
#include "menus/take_in_game.h"
#include "ride/mouse_orbit.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using namespace kit;
namespace ui = engine::ui;

constexpr engine::Vector2 kCentre{0.5f, 0.5f};
// Long enough to see the loading screen rather than a flicker.
constexpr float kFirstRideDelay = 0.5f;

// The player's current bike on a turntable in a dark showroom: walls with glowing strips all
// round (the camera circles the bike), a warm key lamp and a cool rim lamp, and the camera circling.
void BuildShowroom() {
  const Color floor(0.1f, 0.105f, 0.12f, 1.0f);
  const Color wall(0.13f, 0.14f, 0.17f, 1.0f);
  const Color strip(1.0f, 0.72f, 0.25f, 1.0f);
  engine::MeshBuilder room;
  room.AddPlane({40.0f, 40.0f}, engine::Place({0.0f, -0.05f, 0.0f}), floor);
  // Distance from the middle of the room to the centre of each wall. Walls are twice this long,
  // 22, so neighbouring walls meet at the corners.
  constexpr float kHalf = 11.0f;
  constexpr float kHeight = 7.0f;
  for (int side = 0; side < 4; ++side) {
    const float yaw = 90.0f * static_cast<float>(side);
    // The box is first moved out to the wall position, then turned about the room's centre, so one
    // placement gives all four walls at 0, 90, 180 and 270 degrees. Swapping the factors would
    // spin the boxes on the spot and stack them on one side.
    const engine::Matrix4x4 turn = engine::Place(Vector3(0.0f), {0.0f, yaw, 0.0f});
    room.AddBox({2.0f * kHalf, kHeight, 0.3f}, turn * engine::Place({0.0f, kHeight * 0.5f, kHalf}), wall);
  }
  Solid("Showroom", nullptr, room.Build());
  // The strips glow whatever the lamps do.
  engine::MeshBuilder strips;
  for (int side = 0; side < 4; ++side) {
    const engine::Matrix4x4 turn = engine::Place(Vector3(0.0f), {0.0f, 90.0f * static_cast<float>(side), 0.0f});
    // The wall is 0.3 thick, so its inner face lies at 10.85. The strip is centred at 10.8 and
    // 0.05 thick, which puts its back at 10.825, just clear of the wall, so the two surfaces don't
    // flicker into each other.
    strips.AddBox({2.0f * kHalf - 1.0f, 0.08f, 0.05f}, turn * engine::Place({0.0f, 1.1f, kHalf - 0.2f}), strip);
    strips.AddBox({2.0f * kHalf - 1.0f, 0.05f, 0.05f}, turn * engine::Place({0.0f, 4.6f, kHalf - 0.2f}), strip);
  }
  // One material serves both the strips and the rim of the plinth; a change to it shows on both.
  // It sets only the unlit flag, since the colours are given to the mesh builders.
  auto glow = std::make_shared<engine::Material>();
  glow->unlit = true;
  Solid("ShowroomStrips", nullptr, strips.Build())->GetComponent<engine::MeshRenderer>()->SetMaterial(glow);

  engine::MeshBuilder plinth;
  plinth.AddCylinder(1.9f, 0.2f, 48, engine::Place({0.0f, 0.1f, 0.0f}), Color(0.18f, 0.19f, 0.22f, 1.0f));
  Solid("Plinth", nullptr, plinth.Build());
  engine::MeshBuilder rim;
  // Slightly wider than the plinth, 1.96 against 1.9, so the amber band stands out from its side.
  // It ends at 0.185, below the plinth's top at 0.2, and so stays a band rather than a lid.
  rim.AddCylinder(1.96f, 0.05f, 48, engine::Place({0.0f, 0.16f, 0.0f}), kAmber);
  Solid("PlinthRim", nullptr, rim.Build())->GetComponent<engine::MeshRenderer>()->SetMaterial(glow);

  GameObject* sun = GameObject::Create("Sun");
  auto* fill = sun->AddComponent<engine::Light>();
  fill->intensity = 0.55f;
  sun->transform()->SetEulerAngles({50.0f, -35.0f, 0.0f});
  AddLamp("KeyLamp", nullptr,
          {.at = {2.5f, 3.2f, -2.5f}, .color = Color(1.0f, 0.86f, 0.66f, 1.0f), .intensity = 1.6f, .range = 9.0f});
  AddLamp("RimLamp", nullptr,
          {.at = {-2.8f, 2.4f, 2.6f}, .color = Color(0.45f, 0.65f, 1.0f, 1.0f), .intensity = 1.3f, .range = 8.0f});
  // This writes into the global render settings, so it has to come after the reset in BuildMenu,
  // which would otherwise wipe it.
  engine::RenderService::Get().settings.ambientLight = Color(0.22f, 0.23f, 0.27f, 1.0f);

  const auto prefabs = BikePrefabs(BikeTunings());
  // Made even when there is no bike to show, so the circling camera always has a target. It sits
  // 0.9 up, so the camera looks at the bike's body rather than at its wheels.
  GameObject* focus = GameObject::Create("ShowcaseFocus");
  focus->transform()->SetPosition({0.0f, 0.9f, 0.0f});
  if (!prefabs.empty()) {
    // The saved index may lie outside the list, so it is pulled to the nearest end: with five
    // prefabs, a saved 7 shows index 4. The check for an empty list must stay around this, because
    // clamp is undefined when its upper bound, here -1, is below its lower one.
    const int shown = std::clamp(menus::keys::CurrentBike.Get(), 0, static_cast<int>(prefabs.size()) - 1);
    // The height is the plinth's top, 0.2, plus the bike's own ride height, so a change to the
    // plinth's height must be repeated here.
    GameObject* bike = engine::Instantiate(ShowroomBike(prefabs[static_cast<size_t>(shown)]),
                                           {0.0f, 0.2f + kBikeRideHeight, 0.0f}, engine::Euler(0.0f, 0.0f, 0.0f));
    bike->name = "ShowcaseBike";
    // Replaces whatever tag the copy came with, so a search for a ridden bike by its tag doesn't
    // return this display model.
    bike->tag = "Untagged";
  }

  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag = engine::Camera::kMainCameraTag;
  camera->AddComponent<engine::Camera>()->backgroundColor = Color(0.05f, 0.055f, 0.07f, 1.0f);
  camera->AddComponent<engine::AudioListener>();
  camera->transform()->SetEulerAngles({14.0f, 215.0f, 0.0f});
  auto* orbit = camera->AddComponent<ride::MouseOrbit>();
  orbit->target = focus->transform();
  orbit->distance = 4.2f;
  orbit->rotatespeed = 0.2f;  // a slow turn: 12 degrees a second at 60 frames
}

// Places a button of the left-hand column, with y counted from the middle of the screen's height.
// The callers step down by 90 (60, -30, -120), which leaves a gap of 18 between buttons 72 high.
// The click action is left to the caller.
ui::Button* MenuButton(const std::string& name, Transform* parent, float y, const std::string& caption,
                       const std::string& key, const Color& color = kControl) {
  ui::Button* button = MakeButton(name, parent, {0.0f, 0.5f}, {210.0f, y}, {300.0f, 72.0f}, caption, color, 30);
  TranslateCaption(button->gameObject(), key);
  return button;
}

// Rate, share and more games along the foot of the title menu. RATE asks with the native rate
// dialog, which needs the configuration; without it the store page opens straight away.
void BuildStoreRow(Transform* panel) {
  // Kept as a Ref, not a raw pointer, because the listeners below hold on to it and test whether
  // the component still exists when clicked.
  engine::Ref<framework::AllButtonActions> actions = panel->gameObject()->AddComponent<framework::AllButtonActions>();
  struct Entry {
    const char* name;
    const char* caption;
    const char* key;
    float x;
  };
  static constexpr Entry kRow[] = {
      {"Rate", "RATE", "RATE", -260.0f},
      {"NormalShare", "SHARE", "SHARE", 0.0f},
      {"MoreGames", "MORE GAMES", "MORE_GAMES", 260.0f},
  };
  for (const Entry& entry : kRow) {
    // The entry's name gives both the object's name and the action: "Rate" makes "RateButton" and
    // later passes "Rate" to ButtonActions. Renaming an entry therefore changes what its click
    // does.
    ui::Button* button = MakeButton(std::string(entry.name) + "Button", panel, {0.5f, 0.0f}, {entry.x, 70.0f},
                                    {240.0f, 60.0f}, entry.caption, kControl, 22);
    TranslateCaption(button->gameObject(), entry.key);
    // Copied into a string so that the listener owns its text and the comparison with "Rate"
    // compares characters, not pointers.
    const std::string name = entry.name;
    button->onClick.AddListener([actions, name] {
      auto* hub = framework::PluginManager::Instance.get();
      const auto* data = framework::ServerDataHandler::Instance.get();
      // The rate dialog needs the plugin hub, the data handler and its loaded BaseData. If one of
      // them is missing, "Rate" takes the same path as the other two buttons. The check runs at
      // each click, so data that arrives after the menu was built still counts.
      if (name == "Rate" && hub && data && data->BaseData) {
        hub->ShowRatePopUp();
      } else if (actions) {
        actions->ButtonActions(name);
      }
    });
  }
}

// Unlike the other panels built here, this one is left active, so it is what the player sees
// first.
GameObject* BuildMainPanel(Transform* canvas, menus::MenuManager* menu) {
  GameObject* panel = Group("MainMenu", canvas);
  // The wordmark, over the menu's column: the name in two weights of colour on an amber rule.
  auto* highway = Label("Title", panel->transform(), {0.0f, 1.0f}, {330.0f, -78.0f}, {600.0f, 84.0f}, "HIGHWAY", 80,
                        ui::TextAnchor::MiddleLeft);
  highway->outlineWidth = 2.0f;
  auto* throttle = Label("TitleThrottle", panel->transform(), {0.0f, 1.0f}, {330.0f, -150.0f}, {600.0f, 84.0f},
                         "THROTTLE", 80, ui::TextAnchor::MiddleLeft, kAmber);
  throttle->outlineWidth = 2.0f;
  Plate("TitleRule", panel->transform(), {0.0f, 1.0f}, {240.0f, -200.0f}, {420.0f, 6.0f}, kAmber, 3.0f);
  // The listeners copy this Ref and test it before calling, so a click that comes after the
  // manager is gone does nothing.
  engine::Ref<menus::MenuManager> manager = menu;
  MenuButton("PlayButton", panel->transform(), 60.0f, "PLAY", "PLAY", kAmber)->onClick.AddListener([manager] {
    if (manager) manager->Play();
  });
  MenuButton("SettingsButton", panel->transform(), -30.0f, "SETTINGS", "SETTINGS")->onClick.AddListener([manager] {
    if (manager) manager->OpenSettings();
  });
  MenuButton("MoreButton", panel->transform(), -120.0f, "MORE", "MORE")->onClick.AddListener([manager] {
    if (manager) manager->OpenMenu2();
  });
  BuildStoreRow(panel->transform());
  return panel;
}

GameObject* BuildMorePanel(Transform* canvas, menus::MenuManager* menu) {
  GameObject* panel = Plate("Menu2", canvas, kCentre, {0.0f, 0.0f}, {680.0f, 420.0f}, kPanel, 20.0f);
  Transform* root = panel->transform();
  Label("AboutTitle", root, {0.5f, 1.0f}, {0.0f, -50.0f}, {620.0f, 56.0f},
        engine::Application::productName() + " " + engine::Application::version(), 36, ui::TextAnchor::MiddleCenter,
        kAmber);
  Translate(Label("AboutText", root, kCentre, {0.0f, 30.0f}, {600.0f, 150.0f},
                  "Weave through traffic and pass close at speed for coins. Spend them in the garage on faster bikes, "
                  "new roads and drive types.",
                  24, ui::TextAnchor::MiddleCenter, kLight),
            "ABOUT_TEXT");
  ui::Button* quit = MakeButton("QuitButton", root, {0.5f, 0.0f}, {-130.0f, 60.0f}, {220.0f, 64.0f}, "QUIT");
  TranslateCaption(quit->gameObject(), "QUIT");
  // Quitting goes straight to the application and needs no manager, so it is the one listener on
  // this panel that captures nothing.
  quit->onClick.AddListener([] { engine::Application::Quit(); });
  engine::Ref<menus::MenuManager> manager = menu;
  ui::Button* back = MakeButton("MoreBack", root, {0.5f, 0.0f}, {130.0f, 60.0f}, {220.0f, 64.0f}, "BACK", kAmber);
  TranslateCaption(back->gameObject(), "BACK");
  back->onClick.AddListener([manager] {
    if (manager) manager->CloseMenu2();
  });
  // Hidden once its children and listeners are in place. The returned pointer is how the manager
  // reaches it while it is inactive.
  panel->SetActive(false);
  return panel;
}

// Covers the menu while a scene loads; the bar shows only for loads with progress.
GameObject* BuildLoadingScreen(Transform* canvas, menus::LoadScript* loader) {
  GameObject* screen = Group("LoadingScreen", canvas);
  screen->AddComponent<ui::Image>()->color = Color(0.05f, 0.06f, 0.08f, 0.97f);
  ui::Text* caption = Label("Loading", screen->transform(), kCentre, {0.0f, 40.0f}, {600.0f, 60.0f}, "LOADING...", 40,
                            ui::TextAnchor::MiddleCenter, kLight);
  Translate(caption, "LOADING");
  // The bar has a parent of its own so that it can be switched on separately from the caption. A
  // load without progress can then show the text alone.
  GameObject* barGroup = Group("LoadingScene", screen->transform());
  ui::Slider* bar = MakeSlider("LoadingBar", barGroup->transform(), kCentre, {0.0f, -40.0f}, {640.0f, 28.0f});
  // The bar counts in percent, from 0 to 100; whatever feeds it a fraction has to scale it first.
  bar->maxValue = 100.0f;
  bar->interactable = false;
  bar->SetValueWithoutNotify(0.0f);

  loader->Loading = caption->gameObject();
  loader->LoadingScene = barGroup;
  loader->LoadingBar = bar;
  barGroup->SetActive(false);
  screen->SetActive(false);
  return screen;
}

// The manager and the loader are created before the panels because the builders need them: the
// main and MORE panels capture the manager, and the loading screen fills in the loader's fields.
void BuildMenu(engine::SceneStages&) {
  // Indoor light of its own: no fog or night left over from the ride before.
  engine::RenderService::Get().settings = engine::RenderSettings{};
  BuildShowroom();

  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<ui::Canvas>();
  GameObject* managerObject = GameObject::Create("MenuManager");
  auto* menu = managerObject->AddComponent<menus::MenuManager>();
  auto* loader = managerObject->AddComponent<menus::LoadScript>();
  menu->LoadingScript = loader;

  menu->MainMenu = BuildMainPanel(canvas->transform(), menu);
  GameObject* settings = BuildSettingsPanel(canvas->transform());
  menu->Settings = settings;
  // The panel hides itself on BACK; the main panel comes back with it.
  for (ui::Button* button : settings->GetComponentsInChildren<ui::Button>(true)) {
    // The search includes inactive children, since the settings panel may be hidden at this point.
    // The button is known only by its name, so renaming "SettingsBack" in the panel would leave
    // the player without a main menu after BACK. The listener is added beside those the button
    // already has.
    if (button->gameObject()->name != "SettingsBack") continue;
    engine::Ref<menus::MenuManager> manager = menu;
    button->onClick.AddListener([manager] {
      if (manager) manager->CloseSettings();
    });
  }
  menu->Menu2 = BuildMorePanel(canvas->transform(), menu);
  GameObject* loading = BuildLoadingScreen(canvas->transform(), loader);
  menu->LoadingScreen = loading;

  GameObject::Create("PageReporter")->AddComponent<menus::PageReporter>()->page =
      framework::AnalyticsHandler_Quorvex::Page::Menu_Page;

  // Sends a first-time player into Level1 after the short delay. It comes last because it needs
  // the finished loading screen, the same one the manager shows.
  auto* take = GameObject::Create("TakeInGame")->AddComponent<menus::TakeInGame>();
  take->LoadingScreen = loading;
  take->leveltoload = kLevel1;
  take->time = kFirstRideDelay;
}

}  // namespace

// Only hands over the build function; the objects are created when the scene is loaded, and built
// anew each time.
void RegisterMenuScene(int buildIndex) { engine::SceneManager::Register(kMenuScene, buildIndex, BuildMenu); }

}  // namespace content
