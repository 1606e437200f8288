/*
 * Registers a builder for a demonstration scene: a camera looking down a road, a sun, eight
 * looping cars, a turning block, and a canvas with a title and a ride button. Small helpers make
 * the car mesh, place solid objects and anchor the interface rectangles. After the build, two
 * components keep the scene moving by changing their own object's transform each frame, scaled by
 * the frame time so the pace does not depend on the frame rate.
 */
#include "content/showcase_scene.h"

#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/road_mesh.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Drives a vehicle along the road and brings it back to the start when it is out of sight.
class Cruise : public engine::Component {
 public:
  float speed = 20.0f;
  float loopLength = 200.0f;
  void Update() override {
    Vector3 p = transform()->position();
    p.z += speed * engine::Time::deltaTime();
    // Subtracting the length instead of resetting to zero keeps the overshoot: a car at 200.4 goes
    // on from 0.4. One subtraction is enough while a single frame covers less than loopLength.
    if (p.z > loopLength) p.z -= loopLength;
    transform()->SetPosition(p);
  }
};

// Turns its object slowly about the vertical axis.
class Turntable : public engine::Component {
 public:
  // At 30 degrees a second a full turn takes 12 seconds.
  float degreesPerSecond = 30.0f;
  void Update() override { transform()->Rotate(Vector3(0.0f, degreesPerSecond * engine::Time::deltaTime(), 0.0f)); }
};

// The body spans heights 0.3 to 1.0 and the cabin starts at 0.975, so they overlap slightly and no
// gap shows. Wheel centres are one radius, 0.35, above the origin, so the tyres just reach y = 0.
std::shared_ptr<engine::Mesh> CarMesh(const Color& paint) {
  engine::MeshBuilder b;
  b.AddBox({1.8f, 0.7f, 4.2f}, engine::Place({0.0f, 0.65f, 0.0f}), paint);
  b.AddBox({1.6f, 0.55f, 2.2f}, engine::Place({0.0f, 1.25f, -0.2f}), Color(0.15f, 0.18f, 0.22f, 1.0f));
  for (float x : {-0.85f, 0.85f}) {
    for (float z : {-1.35f, 1.35f}) {
      b.AddWheel(0.35f, 0.3f, engine::Place({x, 0.35f, z}, {0.0f, 0.0f, 90.0f}), Color(0.08f, 0.08f, 0.08f, 1.0f),
                 Color(0.7f, 0.7f, 0.72f, 1.0f));
    }
  }
  return b.Build();
}

// Contact shadows are on by default here; the ground and the road switch theirs off through the
// returned object.
GameObject* Solid(const std::string& name, std::shared_ptr<engine::Mesh> mesh, const Vector3& position) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(position);
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->mesh = std::move(mesh);
  r->castsContactShadow = true;
  return go;
}

// With both anchors at one point, sizeDelta is the rectangle's actual size and does not depend on
// the parent's size.
engine::ui::RectTransform* Rect(GameObject* go, engine::Vector2 anchor, engine::Vector2 position,
                                engine::Vector2 size) {
  auto* rt = go->AddComponent<engine::ui::RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->anchoredPosition = position;
  rt->sizeDelta = size;
  return rt;
}

void BuildShowcase(engine::SceneStages&) {
  GameObject* camera = GameObject::Create("Main Camera");
  camera->tag = engine::Camera::kMainCameraTag;
  camera->AddComponent<engine::Camera>()->farClipPlane = 400.0f;
  camera->transform()->SetPosition({-6.0f, 4.0f, -10.0f});
  camera->transform()->LookAt(Vector3(0.0f, 1.0f, 18.0f));

  GameObject* sun = GameObject::Create("Sun");
  sun->AddComponent<engine::Light>();
  sun->transform()->SetEulerAngles({50.0f, -30.0f, 0.0f});

  engine::MeshBuilder ground;
  // The grass lies 0.05 below y = 0, where the road is placed, so the two surfaces do not flicker
  // over each other.
  ground.AddPlane({600.0f, 600.0f}, engine::Place({0.0f, -0.05f, 150.0f}), Color(0.36f, 0.55f, 0.28f, 1.0f));
  Solid("Ground", ground.Build(), {0.0f, 0.0f, 0.0f})->GetComponent<engine::MeshRenderer>()->castsContactShadow = false;

  engine::RoadSegmentOptions road;
  road.length = 220.0f;
  Solid("Road", engine::BuildRoadSegment(road), {0.0f, 0.0f, -10.0f})->GetComponent<engine::MeshRenderer>()
      ->castsContactShadow = false;

  const Color paints[] = {{0.85f, 0.12f, 0.10f, 1.0f}, {0.10f, 0.35f, 0.80f, 1.0f}, {0.95f, 0.75f, 0.10f, 1.0f},
                          {0.20f, 0.65f, 0.30f, 1.0f}};
  // The index spreads the cars over four lanes, 20 units apart along the road, at three speeds.
  // Car 5, for example, gets x = -5.25 + 3.5 = -1.75, z = 100 and speed 12 + 3 * 2 = 18.
  for (int i = 0; i < 8; ++i) {
    GameObject* car = Solid("Car " + std::to_string(i), CarMesh(paints[i % 4]),
                            {-5.25f + 3.5f * static_cast<float>(i % 4), 0.0f, 20.0f * static_cast<float>(i)});
    car->AddComponent<Cruise>()->speed = 12.0f + 3.0f * static_cast<float>(i % 3);
  }

  engine::MeshBuilder plinth;
  // The block is 2 high and centred 1 up, so it stands on y = 0 and turns about its own middle.
  plinth.AddBox({2.0f, 2.0f, 2.0f}, engine::Place({0.0f, 1.0f, 0.0f}), Color(0.95f, 0.6f, 0.1f, 1.0f));
  Solid("Turntable", plinth.Build(), {11.0f, 0.0f, 8.0f})->AddComponent<Turntable>();

  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<engine::ui::Canvas>();
  GameObject* title = GameObject::Create("Title", canvas->transform());
  Rect(title, {0.5f, 1.0f}, {0.0f, -70.0f}, {900.0f, 90.0f});
  auto* text = title->AddComponent<engine::ui::Text>();
  text->text = "HIGHWAY THROTTLE";
  text->fontSize = 64;
  text->alignment = engine::ui::TextAnchor::MiddleCenter;
  text->color = engine::ui::Colors::white;

  GameObject* button = GameObject::Create("Ride", canvas->transform());
  Rect(button, {0.5f, 0.0f}, {0.0f, 90.0f}, {260.0f, 72.0f});
  auto* plate = button->AddComponent<engine::ui::Image>();
  plate->color = Color(0.95f, 0.66f, 0.11f, 1.0f);
  plate->cornerRadius = 14.0f;
  button->AddComponent<engine::ui::Button>()->onClick.AddListener([] {
    // Checked at each click and not during the build, so Level1 may be registered later. Without
    // it the click does nothing.
    if (engine::SceneManager::IsRegistered("Level1")) engine::SceneManager::LoadScene("Level1");
  });
  GameObject* label = GameObject::Create("Ride/Label", button->transform());
  // The label covers the whole button, so its middle alignment centres the word on the plate.
  label->AddComponent<engine::ui::RectTransform>()->StretchToParent();
  auto* labelText = label->AddComponent<engine::ui::Text>();
  labelText->text = "RIDE";
  labelText->fontSize = 36;
  labelText->alignment = engine::ui::TextAnchor::MiddleCenter;
  labelText->color = Color(0.1f, 0.11f, 0.14f, 1.0f);
}

}  // namespace

void RegisterShowcaseScene(int buildIndex) { engine::SceneManager::Register("Showcase", buildIndex, BuildShowcase); }

}  // namespace content
