#include "content/ride_level.h"

#include <memory>
#include <string>

#include "content/bike_builder.h"
#include "content/bike_tuning.h"
#include "content/lamp.h"
#include "content/pause_panel.h"
#include "content/rate_panel.h"
#include "content/ride_feedback.h"
#include "content/road_segments.h"
#include "content/steer_hold.h"
#include "content/steer_wheel.h"
#include "content/traffic_vehicles.h"
#include "content/ui_controls.h"
#include "content/ui_kit.h"
#include "content/view_switcher.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/synth.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/render_service.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/all_button_actions.h"
#include "framework/plugin_manager.h"
#include "menus/page_reporter.h"
#include "menus/ride_prompts.h"
#include "ride/camera_follow.h"
#include "ride/camera_shake.h"
#include "ride/game_manager.h"
#include "ride/input_system.h"
#include "ride/next_trigger.h"
#include "ride/road_manager.h"
#include "ride/spawn_point.h"
#include "traffic/road_ground.h"
#include "traffic/vehicle_spawner.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
namespace ui = engine::ui;
using namespace kit;

constexpr int kGroundLayer = 8;

// The settings a ride reads, for a ride before the garage's first run (a fresh install's first
// launch goes straight into one) or started on its own. Absent, the steering speed and the engine
// volume would read 0: a bike that cannot steer and makes no sound. The camera shake is on as the
// first run sets it, so the first ride feels like the next.
void SeedRideSettings() {
  using engine::PlayerPrefs;
  if (!PlayerPrefs::HasKey("SteerSpeed")) PlayerPrefs::SetFloat("SteerSpeed", 14.0f);
  if (!PlayerPrefs::HasKey("FXVolume")) PlayerPrefs::SetFloat("FXVolume", 0.7f);
  if (!PlayerPrefs::HasKey("Vibrate")) PlayerPrefs::SetInt("Vibrate", 3);
  // The first ride on a fresh install comes before the garage: automatic throttle, the mode a
  // player who touches nothing can ride.
  if (!PlayerPrefs::HasKey("ThrottleMode")) PlayerPrefs::SetInt("ThrottleMode", 0);
}

const BikeTuning& StoredBike() {
  const auto& table = BikeTunings();
  const int index = engine::PlayerPrefs::GetInt("CurrentBike", 0);
  // The spawn point falls back to bike 0 for an index it does not have; so do the controls.
  return table[index >= 0 && index < static_cast<int>(table.size()) ? static_cast<size_t>(index) : 0];
}

// ---- The traffic ----

// The spawner with its lane markers. In the drive types without spawned traffic it removes itself
// as the ride starts.
void BuildTrafficSpawner(const LevelTheme& theme) {
  GameObject* root = GameObject::Create("VehicleSpawner");
  root->transform()->SetPosition({0.0f, 0.0f, kSpawnAhead});
  auto* spawner = root->AddComponent<traffic::VehicleSpawner>();
  spawner->DistanceFromPlayer = kSpawnAhead;
  spawner->isActive = true;
  TrafficOptions options;
  options.distanceToDestroy = kSpawnedTrafficReach;
  options.tint = theme.trafficTint;
  options.night = theme.night;
  spawner->vehicles = TrafficPrefabs(options);
  // One marker per lane and one more: the rotation never reaches the last marker, so it waits on
  // the hard shoulder where a vehicle would be out of place.
  for (int lane = 0; lane <= kLanes; ++lane) {
    GameObject* marker = GameObject::Create("Lane " + std::to_string(lane), root->transform());
    const float x = lane < kLanes ? LaneX(lane) : kRailX - kShoulderWidth * 0.5f;
    marker->transform()->SetLocalPosition({x, 0.1f, 0.0f});
    spawner->Lines.emplace_back(marker->transform());
  }
}

// The ground under the stretch where traffic lives, travelling with the bike: from behind it,
// where passed traffic is cleared, to past the farthest placed vehicle of the opening road. Its
// top lies just under the road surface, clear of the bike's underside.
void BuildTrafficGround(const LevelTheme& theme) {
  GameObject* root = GameObject::Create("TrafficGround");
  root->AddComponent<traffic::RoadGround>();
  GameObject* ground = GameObject::Create("Ground", root->transform());
  // The traffic's trigger volumes lie over the ground all their lives and nothing listens to those
  // overlaps: its own layer keeps them out of every physics step. Wheels and rays still find it.
  ground->layer = kGroundLayer;
  engine::Physics::IgnoreLayerCollision(engine::Physics::kIgnoreRaycastLayer, kGroundLayer);
  auto* box = ground->AddComponent<engine::BoxCollider>();
  const float behind = kSpawnedTrafficReach + 50.0f;
  const float ahead = PlacedTrafficReach(theme.segmentLength) + 100.0f;
  box->SetSize({2.0f * kRailX, 1.0f, behind + ahead});
  box->SetCenter({0.0f, -0.6f, (ahead - behind) * 0.5f});
}

// ---- The interface ----

void SteerButton(ui::Button* button, ride::InputSystem* input, float value) {
  auto* hold = button->gameObject()->AddComponent<SteerHold>();
  hold->input = input;
  hold->value = value;
  button->onPointerDown.AddListener([hold] { hold->Press(); });
  button->onPointerUp.AddListener([hold] { hold->Release(); });
}

// A button whose caption follows the player's language.
ui::Button* Captioned(ui::Button* button, const std::string& key) {
  TranslateCaption(button->gameObject(), key);
  return button;
}

void BuildControls(GameObject* controls, ride::InputSystem* input) {
  Transform* parent = controls->transform();
  const float steer = StoredBike().steerButtonInput;
  const Vector2 bottomLeft{0.0f, 0.0f};
  const Vector2 bottomRight{1.0f, 0.0f};

  GameObject* buttons = Group("SteerButtons", parent);
  SteerButton(
      MakeButton("SteerLeft", buttons->transform(), bottomLeft, {110.0f, 110.0f}, {150.0f, 150.0f}, "<", kControl, 60),
      input, -steer);
  SteerButton(
      MakeButton("SteerRight", buttons->transform(), bottomLeft, {290.0f, 110.0f}, {150.0f, 150.0f}, ">", kControl, 60),
      input, steer);

  GameObject* wheel = Group("SteeringWheel", parent);
  MakeSteeringWheel("Wheel", wheel->transform(), bottomLeft, {200.0f, 150.0f}, 260.0f, input, steer);

  GameObject* right = Group("ThrottleRight", parent);
  Hold(Captioned(
           MakeButton("ThrottleButton", right->transform(), bottomRight, {-110.0f, 130.0f}, {150.0f, 190.0f}, "GAS"),
           "GAS"),
       [input](bool on) { input->Throttle(on); });
  GameObject* side = Group("ThrottleSide", parent);
  Hold(Captioned(
           MakeButton("ThrottleSideButton", side->transform(), {0.0f, 0.5f}, {90.0f, 0.0f}, {140.0f, 220.0f}, "GAS"),
           "GAS"),
       [input](bool on) { input->Throttle(on); });

  Hold(Captioned(MakeButton("BrakeButton", parent, bottomRight, {-280.0f, 100.0f}, {150.0f, 130.0f}, "BRAKE"), "BRAKE"),
       [input](bool on) { input->Brake(on); });
  Captioned(
      MakeButton("WheelieButton", parent, bottomRight, {-110.0f, 330.0f}, {150.0f, 100.0f}, "WHEELIE", kControl, 22),
      "WHEELIE")
      ->onPointerDown.AddListener([input] { input->StartWheelie(); });
  Hold(
      Captioned(MakeButton("HornButton", parent, bottomRight, {-280.0f, 250.0f}, {120.0f, 90.0f}, "HORN", kControl, 22),
                "HORN"),
      [input](bool on) { input->Horn(on); });

  input->controlsParent = controls;
  input->steerButtons = buttons;
  input->steeringWheel = wheel;
  input->throttleRight = right;
  input->throttleSide = side;
}

void BuildInterface(ride::GameManager* manager, ride::InputSystem* input, ViewSwitcher* views) {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<ui::Canvas>();
  Transform* root = canvas->transform();

  GameObject* readouts = Group("Hud", root);
  Transform* hud = readouts->transform();
  Plate("CoinPlate", hud, {0.0f, 1.0f}, {150.0f, -50.0f}, {260.0f, 70.0f}, kPanel);
  ui::Text* coinCaption = Label("CoinCaption", hud, {0.0f, 1.0f}, {80.0f, -50.0f}, {116.0f, 60.0f}, "COINS", 20,
                                ui::TextAnchor::MiddleCenter, kAmber);
  coinCaption->bestFit = true;  // the longest translation still fits beside the total
  coinCaption->bestFitMaxSize = 20;
  Translate(coinCaption, "COINS");
  manager->totalScoreText =
      Label("TotalScore", hud, {0.0f, 1.0f}, {210.0f, -50.0f}, {130.0f, 60.0f}, "0", 34, ui::TextAnchor::MiddleLeft);
  BuildNearMissBanner(manager->gameObject(), hud);
  if (auto* camera = views->chaseCamera ? views->chaseCamera->GetComponent<engine::Camera>() : nullptr)
    BuildSpeedSense(camera, hud);
  Plate("SpeedPlate", hud, {1.0f, 1.0f}, {-150.0f, -60.0f}, {260.0f, 100.0f}, kPanel);
  manager->currentSpeedText = Label("SpeedReadout", hud, {1.0f, 1.0f}, {-150.0f, -42.0f}, {240.0f, 56.0f}, "0 KMH", 42);
  manager->distanceText = Label("DistanceReadout", hud, {1.0f, 1.0f}, {-150.0f, -88.0f}, {240.0f, 34.0f}, "0.0 KM", 24,
                                ui::TextAnchor::MiddleCenter, kAmber);

  // The clock of the timed rides, big in the middle of the top: it decides the ride. What a
  // checkpoint adds pops up under it.
  GameObject* countdown = Plate("TimeTrialMenu", hud, {0.5f, 1.0f}, {0.0f, -72.0f}, {280.0f, 124.0f}, kPanel, 18.0f);
  manager->timeTrialMenu = countdown;
  manager->timeCountText =
      Label("TimeCount", countdown->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {270.0f, 112.0f},
            std::to_string(manager->checkpointTime) + " s", 84, ui::TextAnchor::MiddleCenter, kAmber);
  manager->timeCountText->outlineWidth = 2.0f;
  manager->timeBonusText = Label("TimeBonus", countdown->transform(), {0.5f, 0.0f}, {0.0f, -34.0f}, {240.0f, 56.0f}, "",
                                 46, ui::TextAnchor::MiddleCenter, Color(0.35f, 0.95f, 0.4f, 1.0f));
  manager->timeBonusText->outlineWidth = 2.0f;

  GameObject* viewButton =
      MakeButton("ViewButton", root, {1.0f, 1.0f}, {-150.0f, -150.0f}, {200.0f, 56.0f}, "VIEW (C)", kControl, 22)
          ->gameObject();
  TranslateCaption(viewButton, "VIEW");
  viewButton->GetComponent<ui::Button>()->onClick.AddListener([views] { views->Toggle(); });

  GameObject* controls = Group("Controls", root);
  BuildControls(controls, input);

  // The crash: a red wash over the road that lets every touch through to the offer.
  GameObject* health = GameObject::Create("HealthImage", root);
  health->AddComponent<ui::RectTransform>()->StretchToParent();
  auto* wash = health->AddComponent<ui::Image>();
  wash->color = Color(0.75f, 0.05f, 0.03f, 0.35f);
  wash->raycastTarget = false;
  health->SetActive(false);
  manager->healthImage = health;

  GameObject* offer = Plate("SaveMe", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {560.0f, 300.0f}, kPanel, 20.0f);
  Translate(Label("SaveMeTitle", offer->transform(), {0.5f, 1.0f}, {0.0f, -60.0f}, {520.0f, 60.0f}, "CRASHED!", 48,
                  ui::TextAnchor::MiddleCenter, kAmber),
            "CRASHED");
  Translate(Label("SaveMeText", offer->transform(), {0.5f, 1.0f}, {0.0f, -120.0f}, {520.0f, 40.0f},
                  "Watch a video to ride on from here", 24),
            "WATCH_VIDEO_TEXT");
  ui::Button* watch = MakeButton("WatchButton", offer->transform(), {0.5f, 0.0f}, {-125.0f, 70.0f}, {220.0f, 72.0f},
                                 "WATCH", kAmber, 30);
  watch->onClick.AddListener([manager] { manager->SaveMeFun(); });
  TranslateCaption(watch->gameObject(), "WATCH");
  ui::Button* decline = MakeButton("CloseButton", offer->transform(), {0.5f, 0.0f}, {125.0f, 70.0f}, {220.0f, 72.0f},
                                   "NO THANKS", kLight, 26);
  decline->onClick.AddListener([manager] { manager->SaveMeClose(); });
  TranslateCaption(decline->gameObject(), "NO_THANKS");
  offer->SetActive(false);
  manager->SaveMeObj = offer;

  GameObject* finish = Plate("FinishMenu", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {640.0f, 620.0f}, kSolidPanel, 20.0f);
  Translate(Label("FinishTitle", finish->transform(), {0.5f, 1.0f}, {0.0f, -50.0f}, {600.0f, 60.0f}, "RIDE OVER", 48,
                  ui::TextAnchor::MiddleCenter, kAmber),
            "RIDE_OVER");
  Translate(Label("FinishCaption", finish->transform(), {0.5f, 1.0f}, {0.0f, -100.0f}, {600.0f, 36.0f}, "COINS", 24),
            "COINS");
  manager->endMenuScore =
      Label("EndMenuScore", finish->transform(), {0.5f, 1.0f}, {0.0f, -140.0f}, {600.0f, 56.0f}, "0", 48);
  BuildFinishTally(manager->gameObject(), finish);
  // A rewarded video for a coin bonus; the framework adds it once the video is watched.
  ui::Button* doubleCoins = MakeButton("DoubleCoins", finish->transform(), {0.5f, 0.0f}, {0.0f, 150.0f},
                                       {300.0f, 64.0f}, "DOUBLE COINS", kAmber, 24);
  TranslateCaption(doubleCoins->gameObject(), "DOUBLE_COINS");
  engine::Ref<framework::AllButtonActions> actions = canvas->AddComponent<framework::AllButtonActions>();
  doubleCoins->onClick.AddListener([actions] {
    if (actions) actions->ButtonActions("DoubleCoins");
  });
  finish->AddComponent<menus::RidePrompts>();
  finish->SetActive(false);
  manager->finishMenu = finish;

  manager->OffWhenLvldone1 = readouts;
  manager->OffWhenLvldone2 = controls;
  manager->OffWhenLvldone3 = viewButton;

  // Pausing belongs to the ride under way: its button goes with the readouts at the finish.
  const PauseMenuParts pause = BuildPauseMenu(root, input);
  pause.pauseButton->transform()->SetParent(readouts->transform(), false);
  AddFinishButtons(finish->transform(), pause.menu);
  BuildRatePanel(root);
}

// ---- The world ----

GameObject* BuildCameraRig(const LevelTheme& theme) {
  GameObject* rig = GameObject::Create("CameraRig");
  rig->transform()->SetPosition({0.0f, 3.4f, -14.0f});
  rig->AddComponent<ride::CameraFollow>();
  GameObject* eye = GameObject::Create("Main Camera", rig->transform());
  eye->tag = engine::Camera::kMainCameraTag;
  eye->transform()->SetLocalEulerAngles({9.0f, 0.0f, 0.0f});
  auto* camera = eye->AddComponent<engine::Camera>();
  // Just past the end of the fog: what is drawn at the far plane is already the horizon's colour.
  camera->farClipPlane = theme.fogEnd + 40.0f;
  camera->fieldOfView = 58.0f;
  camera->skyTopColor = theme.skyTop;
  camera->skyBottomColor = theme.skyBottom;
  eye->AddComponent<ride::CameraShake>();
  BuildCrashMoment(eye);
  eye->AddComponent<engine::AudioListener>();
  return eye;
}

void BuildSky(const LevelTheme& theme) {
  GameObject* sun = GameObject::Create("Sun");
  auto* light = sun->AddComponent<engine::Light>();
  light->intensity = theme.sunIntensity;
  light->color = theme.sunColor;
  sun->transform()->SetEulerAngles({theme.sunPitch, theme.sunYaw, 0.0f});

  engine::RenderSettings& settings = engine::RenderService::Get().settings;
  settings = engine::RenderSettings{};
  settings.ambientLight = theme.ambient;
  settings.fog = true;
  settings.fogColor = theme.skyBottom;
  settings.fogStartDistance = theme.fogStart;
  settings.fogEndDistance = theme.fogEnd;
}

// At night the player's bike lights the road ahead of it, so the rider sees the traffic and the
// bike never vanishes in the dark.
engine::Prefab WithHeadlight(engine::Prefab bike) {
  return [bike = std::move(bike)] {
    GameObject* made = bike();
    if (!made) return made;
    AddLamp("Headlight", made->transform(),
            {.type = engine::LightType::Spot,
             .at = {0.0f, 1.1f, 0.9f},
             .aim = {10.0f, 0.0f, 0.0f},
             .color = Color(1.0f, 0.96f, 0.86f, 1.0f),
             .intensity = 2.2f,
             .range = 40.0f,
             .spotAngle = 50.0f});
    // A glow around the bike itself, so it reads against the dark road from the chase camera.
    AddLamp("BikeGlow", made->transform(),
            {.at = {0.0f, 2.2f, -1.2f}, .color = Color(0.75f, 0.82f, 1.0f, 1.0f), .intensity = 1.2f, .range = 6.0f});
    return made;
  };
}

struct RideSounds {
  std::shared_ptr<engine::AudioClip> countdown = engine::Synth::CountdownBeep();
  std::shared_ptr<engine::AudioClip> whoosh = engine::Synth::Whoosh();
};

void BuildRideLevel(const LevelTheme& theme) {
  SeedRideSettings();
  framework::PluginManager::EnsureExists();
  BuildSky(theme);
  GameObject::Create("RoadManager")->AddComponent<ride::RoadManager>();
  const int driveType = engine::PlayerPrefs::GetInt("SelectedDriveType", 0);
  const int clock = driveType == 2 ? theme.emptyRoadCheckpointTime : theme.checkpointTime;
  // Placed traffic in every drive type, so the rides without a spawner still pay near passes.
  for (GameObject* segment : BuildRoadSegments(theme, true)) {
    for (auto* checkpoint : segment->GetComponentsInChildren<ride::NextTrigger>()) checkpoint->chechpointTime = clock;
  }
  BuildTrafficSpawner(theme);
  BuildTrafficGround(theme);

  auto* spawn = GameObject::Create("SpawnPoint")->AddComponent<ride::SpawnPoint>();
  spawn->transform()->SetPosition({0.0f, 0.43f, 0.0f});
  spawn->cars = BikePrefabs(BikeTunings());
  if (theme.night) {
    for (engine::Prefab& bike : spawn->cars) bike = WithHeadlight(std::move(bike));
  }

  GameObject* chase = BuildCameraRig(theme);
  auto* views = GameObject::Create("Views")->AddComponent<ViewSwitcher>();
  views->chaseCamera = chase;

  auto* input = GameObject::Create("InputSystem")->AddComponent<ride::InputSystem>();
  input->steerMode = ride::SteerMode::Buttons;

  static const RideSounds sounds;
  auto* manager = GameObject::Create("GameManager")->AddComponent<ride::GameManager>();
  manager->checkpointTime = clock;
  manager->timeDownSound = sounds.countdown;
  manager->windSound = sounds.whoosh;
  BuildInterface(manager, input, views);
  GameObject::Create("PageReporter")->AddComponent<menus::PageReporter>()->page =
      framework::AnalyticsHandler_Quorvex::Page::Game_Page;
}

}  // namespace

void RegisterRideLevel(const LevelTheme& theme, int buildIndex) {
  engine::SceneManager::Register(theme.scene, buildIndex, [theme](engine::SceneStages&) { BuildRideLevel(theme); });
}

}  // namespace content
