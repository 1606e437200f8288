/*
 * Builds the riding level from code: a strip of road pieces, the bike's spawn point, a chase
 * camera, the ride's input and manager, and the canvas that drives them. BuildLevel1 is the entry.
 * It seeds missing settings first, then makes the world and the components, and the interface
 * last, because the buttons capture pointers to the manager, input and view switcher, and the
 * manager's text and panel fields are filled there. Road pieces share one set of meshes and repeat
 * every kPieceLength, so prop spacing has to fit that length.
 */
#include "content/level1_scene.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "content/bike_builder.h"
#include "content/bike_tuning.h"
#include "content/road_looper.h"
#include "content/steer_hold.h"
#include "content/ui_kit.h"
#include "content/view_switcher.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/synth.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_service.h"
#include "engine/render/road_mesh.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/plugin_manager.h"
#include "ride/camera_follow.h"
#include "ride/camera_shake.h"
#include "ride/game_manager.h"
#include "ride/input_system.h"
#include "ride/spawn_point.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Place;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
namespace ui = engine::ui;
using namespace kit;

// Road: four lanes of 3.5, edge strips and shoulders; the rails stand just outside the shoulders.
constexpr int kLanes = 4;
constexpr float kLaneWidth = 3.5f;
// Half the road plus strip, shoulder and a small gap: 4 * 3.5 * 0.5 + 0.25 + 1.5 + 0.1 = 8.85.
// Rails, verge, markers and lamps follow this value, but the tree spots are fixed numbers, so a
// wider road means moving the trees too.
constexpr float kRailX = kLanes * kLaneWidth * 0.5f + 0.25f + 1.5f + 0.1f;
// A whole number of 9-unit dash periods, so the markings run on across pieces.
constexpr float kPieceLength = 99.0f;
// At the start the pieces cover z = -99 to 594. From the camera at z = -14 the far end is 608
// away, past the fog's end at 560, so it does not show.
constexpr int kPieces = 7;

// The settings a ride reads, as the garage's first run seeds them, for a ride started on its own.
void SeedRideSettings() {
  using engine::PlayerPrefs;
  if (!PlayerPrefs::HasKey("SteerSpeed")) PlayerPrefs::SetFloat("SteerSpeed", 14.0f);
  if (!PlayerPrefs::HasKey("FXVolume")) PlayerPrefs::SetFloat("FXVolume", 0.7f);
  if (!PlayerPrefs::HasKey("Vibrate")) PlayerPrefs::SetInt("Vibrate", 3);
  if (!PlayerPrefs::HasKey("ThrottleMode")) PlayerPrefs::SetInt("ThrottleMode", 1);
}

// An index of -1, or one equal to the table size, gives entry 0, so the table must hold at least
// one bike.
const BikeTuning& StoredBike() {
  const auto& table = BikeTunings();
  const int index = engine::PlayerPrefs::GetInt("CurrentBike", 0);
  // The spawn point falls back to bike 0 for an index it does not have; so do the controls.
  return table[index >= 0 && index < static_cast<int>(table.size()) ? static_cast<size_t>(index) : 0];
}

GameObject* Solid(const std::string& name, Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                  const Vector3& at = engine::Vec3::zero) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(at);
  go->AddComponent<engine::MeshRenderer>()->mesh = std::move(mesh);
  return go;
}

// ---- The road ----

struct RoadMeshes {
  std::shared_ptr<engine::Mesh> road, verge, rail, tree, pine, lamp, marker;
};

// The verge and rail run from z = 0 forward to kPieceLength, and the props stand with their foot
// at the origin. RoadPiece relies on both when it places them.
RoadMeshes MakeRoadMeshes() {
  RoadMeshes m;
  engine::RoadSegmentOptions options;
  options.length = kPieceLength;
  options.lanes = kLanes;
  options.laneWidth = kLaneWidth;
  m.road = engine::BuildRoadSegment(options);

  MeshBuilder verge;
  const Color grass{0.33f, 0.52f, 0.25f, 1.0f};
  for (float side : {-1.0f, 1.0f}) {
    // Each plane is 120 wide and centred 60 beyond the rail, so it covers 8.85 to 128.85 on its
    // side and stays clear of the road.
    verge.AddPlane({120.0f, kPieceLength}, Place({side * (kRailX + 60.0f), -0.02f, kPieceLength * 0.5f}), grass);
  }
  m.verge = verge.Build();

  // Rail and posts for one side, rail centre at x = 0.
  MeshBuilder rail;
  const Color steel{0.70f, 0.72f, 0.75f, 1.0f};
  rail.AddBox({0.08f, 0.3f, kPieceLength}, Place({0.0f, 0.65f, kPieceLength * 0.5f}), steel);
  // Posts stand at 1.5, 6 and so on up to 96. The next would fall at 100.5, which is 1.5 into the
  // following piece, so the spacing carries on over the joint.
  for (float z = 1.5f; z < kPieceLength; z += 4.5f) {
    rail.AddBox({0.12f, 0.7f, 0.12f}, Place({0.0f, 0.35f, z}), Color(0.45f, 0.46f, 0.48f, 1.0f));
  }
  m.rail = rail.Build();

  MeshBuilder tree;
  tree.AddCylinder(0.22f, 2.4f, 7, Place({0.0f, 1.2f, 0.0f}), Color(0.42f, 0.28f, 0.16f, 1.0f));
  tree.AddSphere(1.6f, 5, 8, Place({0.0f, 3.4f, 0.0f}), Color(0.20f, 0.45f, 0.18f, 1.0f));
  m.tree = tree.Build();
  MeshBuilder pine;
  pine.AddCylinder(0.18f, 1.6f, 6, Place({0.0f, 0.8f, 0.0f}), Color(0.38f, 0.25f, 0.15f, 1.0f));
  // Tiers centred at 1.8, 2.9 and 4.0 with radii 1.5, 1.1 and 0.7. They are 1.2 tall on steps of
  // 1.1, so neighbours overlap by 0.1.
  for (int i = 0; i < 3; ++i) {
    const float y = 1.8f + 1.1f * static_cast<float>(i);
    pine.AddCylinder(1.5f - 0.4f * static_cast<float>(i), 1.2f, 8, Place({0.0f, y, 0.0f}),
                     Color(0.12f, 0.36f, 0.20f, 1.0f));
  }
  m.pine = pine.Build();

  MeshBuilder lamp;
  lamp.AddCylinder(0.09f, 7.0f, 8, Place({0.0f, 3.5f, 0.0f}), Color(0.5f, 0.52f, 0.55f, 1.0f));
  // The arm reaches out along +x from the pole, so a lamp on the left already points over the
  // road; RoadPiece gives those on the right half a turn.
  lamp.AddBox({1.6f, 0.12f, 0.2f}, Place({0.8f, 7.0f, 0.0f}), Color(0.5f, 0.52f, 0.55f, 1.0f));
  lamp.AddBox({0.5f, 0.1f, 0.3f}, Place({1.45f, 6.9f, 0.0f}), Color(1.0f, 0.95f, 0.75f, 1.0f));
  m.lamp = lamp.Build();

  // Black-and-white distance posts every 33 units: the nearest thing to the rider's eye.
  MeshBuilder marker;
  marker.AddBox({0.18f, 1.0f, 0.18f}, Place({0.0f, 0.5f, 0.0f}), Color(0.95f, 0.95f, 0.95f, 1.0f));
  marker.AddBox({0.19f, 0.18f, 0.19f}, Place({0.0f, 0.85f, 0.0f}), Color(0.1f, 0.1f, 0.1f, 1.0f));
  m.marker = marker.Build();
  return m;
}

// Everything hangs from one root transform, so moving it carries road, walls and props together.
// Index 0 lies behind the start, from -99 to 0, under the camera; index 1 begins at z = 0, where
// the spawn point stands.
GameObject* RoadPiece(int index, const RoadMeshes& m) {
  GameObject* piece = GameObject::Create("RoadPiece " + std::to_string(index));
  piece->transform()->SetPosition({0.0f, 0.0f, kPieceLength * static_cast<float>(index - 1)});
  Solid("Road", piece->transform(), m.road);
  Solid("Verge", piece->transform(), m.verge);
  for (float side : {-1.0f, 1.0f}) {
    GameObject* rail = Solid(side < 0.0f ? "RailLeft" : "RailRight", piece->transform(), m.rail, {side * kRailX, 0.0f, 0.0f});
    rail->tag = "Road";
    // The wall is as long as the piece, so walls of neighbouring pieces meet end to end. At 2 high
    // it stands above the visible rail, whose top is at 0.8, and its inner face is 8.65 from the
    // road's middle.
    auto* wall = rail->AddComponent<engine::BoxCollider>();
    wall->SetSize({0.4f, 2.0f, kPieceLength});
    wall->SetCenter({0.0f, 1.0f, kPieceLength * 0.5f});
  }
  // Props at fixed but uneven spots, so the verge does not look stamped out.
  for (int i = 0; i < 3; ++i) {
    // Steps of 33 divide 99 evenly: markers fall at 5, 38 and 71, and the next piece goes on at
    // 104, with no break at the joint.
    const float z = 33.0f * static_cast<float>(i);
    for (float side : {-1.0f, 1.0f}) {
      Solid("Marker", piece->transform(), m.marker, {side * (kRailX + 0.6f), 0.0f, z + 5.0f});
    }
    const float lampSide = (i % 2 == 0) ? -1.0f : 1.0f;
    GameObject* lamp = Solid("Lamp", piece->transform(), m.lamp, {lampSide * (kRailX + 1.2f), 0.0f, z + 20.0f});
    if (lampSide > 0.0f) lamp->transform()->SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
  }
  const float treeSpots[][2] = {{-14.0f, 8.0f},  {16.0f, 14.0f}, {-22.0f, 30.0f}, {13.5f, 41.0f}, {-12.5f, 57.0f},
                                {25.0f, 63.0f},  {-30.0f, 72.0f}, {15.0f, 84.0f},  {-17.0f, 92.0f}};
  for (size_t i = 0; i < std::size(treeSpots); ++i) {
    // The sideways offset comes from a row shifted by two per piece, while the distance keeps its
    // own row. For index 1 the first tree takes x = -22 from row 2 and z = 8 from row 0. The
    // shifts wrap to 0, 2, 4, 6, 8, 1 and 3, so no two pieces match.
    const auto& spot = treeSpots[(i + static_cast<size_t>(index) * 2) % std::size(treeSpots)];
    Solid("Tree", piece->transform(), (i % 3 == 0) ? m.pine : m.tree, {spot[0], 0.0f, treeSpots[i][1]});
  }
  return piece;
}

void BuildRoad() {
  const RoadMeshes meshes = MakeRoadMeshes();
  auto* looper = GameObject::Create("Road")->AddComponent<RoadLooper>();
  looper->pieceLength = kPieceLength;
  for (int i = 0; i < kPieces; ++i) looper->pieces.emplace_back(RoadPiece(i, meshes)->transform());
}

// ---- The interface ----

void SteerButton(ui::Button* button, ride::InputSystem* input, float value) {
  // The component sits on the button's own object, so the raw pointer that both listeners capture
  // belongs to the same object as they do. A negative value steers left.
  auto* hold = button->gameObject()->AddComponent<SteerHold>();
  hold->input = input;
  hold->value = value;
  button->onPointerDown.AddListener([hold] { hold->Press(); });
  button->onPointerUp.AddListener([hold] { hold->Release(); });
}

struct Hud {
  GameObject* readouts;
  GameObject* controls;
  GameObject* viewButton;
};

void BuildControls(GameObject* controls, ride::InputSystem* input) {
  Transform* parent = controls->transform();
  // Read once and stored in the steering buttons, so a change of bike counts from the next time
  // the scene is built.
  const float steer = StoredBike().steerButtonInput;
  const Vector2 bottomLeft{0.0f, 0.0f};
  const Vector2 bottomRight{1.0f, 0.0f};

  // Arrow buttons and wheel take up the same corner and pass the same two values, so each layout
  // gets a group that can be shown or hidden as one.
  GameObject* buttons = Group("SteerButtons", parent);
  SteerButton(MakeButton("SteerLeft", buttons->transform(), bottomLeft, {110.0f, 110.0f}, {150.0f, 150.0f}, "<", kControl, 60),
              input, -steer);
  SteerButton(MakeButton("SteerRight", buttons->transform(), bottomLeft, {290.0f, 110.0f}, {150.0f, 150.0f}, ">", kControl, 60),
              input, steer);

  // The wheel: press its left or right half and hold.
  GameObject* wheel = Group("SteeringWheel", parent);
  GameObject* rim = Plate("Wheel", wheel->transform(), bottomLeft, {200.0f, 140.0f}, {260.0f, 260.0f}, kControl, 130.0f);
  // The rim is only a picture and lets touches pass. The two unlabelled halves over it take them;
  // they meet at x = 200, the rim's centre, and together span its 260 width.
  rim->GetComponent<ui::Image>()->raycastTarget = false;
  Label("WheelHub", rim->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 40.0f}, "( O )", 30);
  SteerButton(MakeButton("WheelLeft", wheel->transform(), bottomLeft, {135.0f, 140.0f}, {130.0f, 240.0f}, "", Color(0.0f)),
              input, -steer);
  SteerButton(MakeButton("WheelRight", wheel->transform(), bottomLeft, {265.0f, 140.0f}, {130.0f, 240.0f}, "", Color(0.0f)),
              input, steer);

  GameObject* right = Group("ThrottleRight", parent);
  Hold(MakeButton("ThrottleButton", right->transform(), bottomRight, {-110.0f, 130.0f}, {150.0f, 190.0f}, "GAS"),
       [input](bool on) { input->Throttle(on); });
  GameObject* side = Group("ThrottleSide", parent);
  Hold(MakeButton("ThrottleSideButton", side->transform(), {0.0f, 0.5f}, {90.0f, 0.0f}, {140.0f, 220.0f}, "GAS"),
       [input](bool on) { input->Throttle(on); });

  Hold(MakeButton("BrakeButton", parent, bottomRight, {-280.0f, 100.0f}, {150.0f, 130.0f}, "BRAKE"),
       [input](bool on) { input->Brake(on); });
  // Acts once on the press and has no release handler, unlike the held buttons around it.
  MakeButton("WheelieButton", parent, bottomRight, {-110.0f, 330.0f}, {150.0f, 100.0f}, "WHEELIE", kControl, 22)
      ->onPointerDown.AddListener([input] { input->StartWheelie(); });
  Hold(MakeButton("HornButton", parent, bottomRight, {-280.0f, 250.0f}, {120.0f, 90.0f}, "HORN", kControl, 22),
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
  Label("CoinCaption", hud, {0.0f, 1.0f}, {70.0f, -50.0f}, {100.0f, 60.0f}, "COINS", 20, ui::TextAnchor::MiddleCenter, kAmber);
  manager->totalScoreText = Label("TotalScore", hud, {0.0f, 1.0f}, {195.0f, -50.0f}, {150.0f, 60.0f}, "0", 34,
                                  ui::TextAnchor::MiddleLeft);
  Plate("SpeedPlate", hud, {1.0f, 1.0f}, {-150.0f, -60.0f}, {260.0f, 100.0f}, kPanel);
  manager->currentSpeedText = Label("SpeedReadout", hud, {1.0f, 1.0f}, {-150.0f, -42.0f}, {240.0f, 56.0f}, "0 KMH", 42);
  manager->distanceText = Label("DistanceReadout", hud, {1.0f, 1.0f}, {-150.0f, -88.0f}, {240.0f, 34.0f}, "0.0 KM", 24,
                                ui::TextAnchor::MiddleCenter, kAmber);

  // The count is a child of the plate, so hiding the plate hides both, and hiding the Hud group
  // hides them too.
  GameObject* countdown = Plate("TimeTrialMenu", hud, {0.5f, 1.0f}, {0.0f, -50.0f}, {200.0f, 70.0f}, kPanel);
  manager->timeTrialMenu = countdown;
  manager->timeCountText = Label("TimeCount", countdown->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {190.0f, 60.0f},
                                 "30 s", 38, ui::TextAnchor::MiddleCenter, kAmber);

  GameObject* viewButton = MakeButton("ViewButton", root, {1.0f, 1.0f}, {-150.0f, -150.0f}, {200.0f, 56.0f}, "VIEW (C)",
                                      kControl, 22)->gameObject();
  viewButton->GetComponent<ui::Button>()->onClick.AddListener([views] { views->Toggle(); });

  GameObject* controls = Group("Controls", root);
  BuildControls(controls, input);

  // The crash: a red wash over the road that lets every touch through to the offer.
  GameObject* health = GameObject::Create("HealthImage", root);
  health->AddComponent<ui::RectTransform>()->StretchToParent();
  auto* wash = health->AddComponent<ui::Image>();
  wash->color = Color(0.75f, 0.05f, 0.03f, 0.35f);
  wash->raycastTarget = false;
  // Starts hidden, as do the offer and the ride-over panel below; the manager is given a pointer
  // to each one.
  health->SetActive(false);
  manager->healthImage = health;

  GameObject* offer = Plate("SaveMe", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {560.0f, 300.0f}, kPanel, 20.0f);
  Label("SaveMeTitle", offer->transform(), {0.5f, 1.0f}, {0.0f, -60.0f}, {520.0f, 60.0f}, "CRASHED!", 48,
        ui::TextAnchor::MiddleCenter, kAmber);
  Label("SaveMeText", offer->transform(), {0.5f, 1.0f}, {0.0f, -120.0f}, {520.0f, 40.0f},
        "Watch a video to ride on from here", 24);
  MakeButton("WatchButton", offer->transform(), {0.5f, 0.0f}, {-125.0f, 70.0f}, {220.0f, 72.0f}, "WATCH", kAmber, 30)
      ->onClick.AddListener([manager] { manager->SaveMeFun(); });
  MakeButton("CloseButton", offer->transform(), {0.5f, 0.0f}, {125.0f, 70.0f}, {220.0f, 72.0f}, "NO THANKS",
             kLight, 26)
      ->onClick.AddListener([manager] { manager->SaveMeClose(); });
  offer->SetActive(false);
  manager->SaveMeObj = offer;

  GameObject* finish = Plate("FinishMenu", root, {0.5f, 0.5f}, {0.0f, 0.0f}, {560.0f, 340.0f}, kPanel, 20.0f);
  Label("FinishTitle", finish->transform(), {0.5f, 1.0f}, {0.0f, -60.0f}, {520.0f, 60.0f}, "RIDE OVER", 48,
        ui::TextAnchor::MiddleCenter, kAmber);
  Label("FinishCaption", finish->transform(), {0.5f, 1.0f}, {0.0f, -120.0f}, {520.0f, 36.0f}, "COINS", 24);
  manager->endMenuScore = Label("EndMenuScore", finish->transform(), {0.5f, 1.0f}, {0.0f, -170.0f}, {520.0f, 60.0f},
                                "0", 52);
  // Loads this same scene again, so BuildLevel1 runs from the start and the stored bike and its
  // steering value are read afresh.
  MakeButton("RestartButton", finish->transform(), {0.5f, 0.0f}, {0.0f, 70.0f}, {260.0f, 72.0f}, "RIDE AGAIN", kAmber, 30)
      ->onClick.AddListener([] { engine::SceneManager::LoadScene(kLevel1); });
  finish->SetActive(false);
  manager->finishMenu = finish;

  manager->OffWhenLvldone1 = readouts;
  manager->OffWhenLvldone2 = controls;
  // The view button hangs from the canvas root and not from the Hud group, so hiding the readouts
  // would leave it on screen; hence its own slot.
  manager->OffWhenLvldone3 = viewButton;
}

// ---- The world ----

GameObject* BuildCameraRig() {
  GameObject* rig = GameObject::Create("CameraRig");
  rig->transform()->SetPosition({0.0f, 3.4f, -14.0f});
  // The follow sits on the rig and the shake on the child eye, so the two components have separate
  // transforms to work on.
  rig->AddComponent<ride::CameraFollow>();
  GameObject* eye = GameObject::Create("Main Camera", rig->transform());
  eye->tag = engine::Camera::kMainCameraTag;
  eye->transform()->SetLocalEulerAngles({9.0f, 0.0f, 0.0f});
  auto* camera = eye->AddComponent<engine::Camera>();
  // Lies beyond the fog's end at 560, so things have faded into the fog colour before the far
  // plane cuts them off.
  camera->farClipPlane = 600.0f;
  camera->fieldOfView = 58.0f;
  eye->AddComponent<ride::CameraShake>();
  eye->AddComponent<engine::AudioListener>();
  return eye;
}

void BuildSky() {
  GameObject* sun = GameObject::Create("Sun");
  auto* light = sun->AddComponent<engine::Light>();
  light->intensity = 1.1f;
  light->color = Color(1.0f, 0.97f, 0.9f, 1.0f);
  sun->transform()->SetEulerAngles({42.0f, -35.0f, 0.0f});

  engine::RenderSettings& settings = engine::RenderService::Get().settings;
  // The settings belong to the render service and not to this scene, so values left by another
  // scene are cleared before the fog is set.
  settings = engine::RenderSettings{};
  settings.fog = true;
  settings.fogColor = Color(0.74f, 0.82f, 0.90f, 1.0f);
  settings.fogStartDistance = 140.0f;
  settings.fogEndDistance = 560.0f;
}

// The initialisers synthesise the clips when the struct is created. BuildLevel1 keeps one static
// copy, so a restarted ride uses the same clips again.
struct RideSounds {
  std::shared_ptr<engine::AudioClip> countdown = engine::Synth::CountdownBeep();
  std::shared_ptr<engine::AudioClip> whoosh = engine::Synth::Whoosh();
};

void BuildLevel1(engine::SceneStages&) {
  SeedRideSettings();
  framework::PluginManager::EnsureExists();
  BuildSky();
  BuildRoad();

  auto* spawn = GameObject::Create("SpawnPoint")->AddComponent<ride::SpawnPoint>();
  spawn->transform()->SetPosition({0.0f, 0.43f, 0.0f});
  // The same table that StoredBike reads, so an index means the same bike to the spawn point and
  // to the steering buttons.
  spawn->cars = BikePrefabs(BikeTunings());

  GameObject* chase = BuildCameraRig();
  auto* views = GameObject::Create("Views")->AddComponent<ViewSwitcher>();
  views->chaseCamera = chase;

  auto* input = GameObject::Create("InputSystem")->AddComponent<ride::InputSystem>();
  input->steerMode = ride::SteerMode::Buttons;

  static const RideSounds sounds;
  auto* manager = GameObject::Create("GameManager")->AddComponent<ride::GameManager>();
  manager->timeDownSound = sounds.countdown;
  manager->windSound = sounds.whoosh;
  BuildInterface(manager, input, views);
}

}  // namespace

// Hands the builder over without calling it; the restart button loads the scene by this same name.
void RegisterLevel1Scene(int buildIndex) { engine::SceneManager::Register(kLevel1, buildIndex, BuildLevel1); }

}  // namespace content
