#include "content/traffic_vehicles.h"

#include <cstdio>
#include <map>

#include "content/lamp.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "ride/score_trigger.h"
#include "traffic/ai_move_trigger.h"
#include "traffic/destroy_by_distance.h"
#include "traffic/traffic_car.h"
#include "traffic/traffic_car_wheel.h"
#include "traffic/vehicle_lamps.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Place;
using engine::Vector3;

// Vehicles are created 0.1 above the road surface (their wheels' lowest point); the spawner's
// ground collider lies 0.1 below the surface, out of reach of the bike's underside.
constexpr float kGroundBelowOrigin = 0.2f;
// Underside of the body above the origin, and the wheels.
constexpr float kRideHeight = 0.3f;
constexpr float kWheelRadius = 0.4f;
constexpr float kSuspension = 0.3f;
// The lane a side sensor watches is one lane width over; it stays clear of the vehicle's own flank.
constexpr float kLaneWidth = 3.5f;
constexpr float kSensorWidth = 2.6f;
// Lateral room of the near-pass volume beyond each flank: riding the lane line past a vehicle in
// either neighbouring lane is a near pass, the middle of the next lane is not.
constexpr float kNearPassMargin = 1.0f;
// Frame time of the force formula at the game's 60 frames a second.
constexpr float kFrameTime = 1.0f / 60.0f;

Color Tinted(const Color& paint, const Color& tint) {
  return Color(paint.r * tint.r, paint.g * tint.g, paint.b * tint.b, 1.0f);
}

std::shared_ptr<engine::Mesh> BuildModel(const VehicleKind& k, const Color& paint) {
  const Color glass{0.16f, 0.2f, 0.26f, 1.0f};
  const Color tyre{0.07f, 0.07f, 0.08f, 1.0f};
  const Color rim{0.62f, 0.63f, 0.66f, 1.0f};
  const float w = k.width, h = k.height, l = k.length;
  const float base = kRideHeight;
  MeshBuilder m;
  if (k.name == "Truck") {
    const float cab = 2.4f;
    m.AddBox({w, h * 0.62f, cab}, Place({0.0f, base + h * 0.31f, l * 0.5f - cab * 0.5f}), paint);
    m.AddBox({w * 0.96f, h * 0.22f, 0.1f}, Place({0.0f, base + h * 0.48f, l * 0.5f + 0.01f}), glass);
    m.AddBox({w, h, l - cab - 0.3f}, Place({0.0f, base + h * 0.5f, -(cab + 0.3f) * 0.5f}),
             Color(0.82f, 0.83f, 0.85f, 1.0f));
  } else if (k.name == "Bus" || k.name == "Van") {
    m.AddBox({w, h, l}, Place({0.0f, base + h * 0.5f, 0.0f}), paint);
    m.AddBox({w + 0.02f, h * 0.28f, l * 0.86f}, Place({0.0f, base + h * 0.68f, -l * 0.04f}), glass);
    m.AddBox({w * 0.9f, h * 0.35f, 0.06f}, Place({0.0f, base + h * 0.66f, l * 0.5f + 0.01f}), glass);
  } else {
    // Cars: a low body and a glass house set back from the bonnet.
    const float lower = h * 0.55f;
    m.AddBox({w, lower, l}, Place({0.0f, base + lower * 0.5f, 0.0f}), paint);
    m.AddBox({w * 0.86f, h - lower, l * 0.52f}, Place({0.0f, base + lower + (h - lower) * 0.5f, -l * 0.08f}), glass);
    m.AddBox({w * 0.88f, 0.06f, l * 0.48f}, Place({0.0f, base + h - 0.02f, -l * 0.08f}), paint);
  }
  for (float side : {-1.0f, 1.0f}) {
    for (float end : {-1.0f, 1.0f}) {
      m.AddWheel(kWheelRadius, 0.3f, Place({side * (w * 0.5f - 0.12f), kWheelRadius - 0.1f, end * (l * 0.5f - 0.9f)}),
                 tyre, rim);
    }
  }
  return m.Build();
}

std::shared_ptr<engine::Mesh> ModelFor(const VehicleKind& kind, const Color& tint) {
  // Spawned traffic arrives every second or so; one mesh per kind and paint serves all of it.
  static std::map<std::string, std::shared_ptr<engine::Mesh>> cache;
  char key[96];
  std::snprintf(key, sizeof key, "%s/%.3f/%.3f/%.3f", kind.name.c_str(), tint.r, tint.g, tint.b);
  auto& mesh = cache[key];
  if (!mesh) mesh = BuildModel(kind, Tinted(kind.paint, tint));
  return mesh;
}

// The lamps of a kind, white: head lamps at the front and tail lamps at the back, each a pair.
std::shared_ptr<engine::Mesh> LampsFor(const VehicleKind& k, bool front) {
  static std::map<std::string, std::shared_ptr<engine::Mesh>> cache;
  auto& mesh = cache[k.name + (front ? "/head" : "/tail")];
  if (mesh) return mesh;
  MeshBuilder m;
  const float z = front ? k.length * 0.5f + 0.02f : -k.length * 0.5f - 0.02f;
  const float y = kRideHeight + (front ? 0.45f : 0.38f);
  for (float side : {-1.0f, 1.0f}) {
    m.AddBox({front ? 0.34f : 0.3f, front ? 0.14f : 0.16f, 0.05f}, Place({side * (k.width * 0.5f - 0.28f), y, z}));
  }
  mesh = m.Build();
  return mesh;
}

// One side's indicators, white: a small lamp at each corner.
std::shared_ptr<engine::Mesh> IndicatorsFor(const VehicleKind& k, bool right) {
  static std::map<std::string, std::shared_ptr<engine::Mesh>> cache;
  auto& mesh = cache[k.name + (right ? "/right" : "/left")];
  if (mesh) return mesh;
  MeshBuilder m;
  const float x = (right ? 1.0f : -1.0f) * (k.width * 0.5f - 0.06f);
  for (float end : {-1.0f, 1.0f}) {
    m.AddBox({0.14f, 0.12f, 0.08f}, Place({x, kRideHeight + 0.45f, end * (k.length * 0.5f + 0.02f)}));
  }
  mesh = m.Build();
  return mesh;
}

// Lamps glow whatever the light: they are drawn as they are, and tinted per vehicle (the tail
// lamps brighten on the brakes).
const std::shared_ptr<engine::Material>& LampMaterial() {
  static const auto material = [] {
    auto glow = std::make_shared<engine::Material>();
    glow->unlit = true;
    return glow;
  }();
  return material;
}

void AddLamps(GameObject* root, const VehicleKind& k, bool night) {
  GameObject* head = GameObject::Create("HeadLamps", root->transform());
  auto* headLamps = head->AddComponent<engine::MeshRenderer>();
  headLamps->mesh = LampsFor(k, true);
  headLamps->SetMaterial(LampMaterial());
  headLamps->color = night ? Color(1.0f, 0.95f, 0.8f, 1.0f) : Color(0.8f, 0.8f, 0.76f, 1.0f);
  GameObject* tail = GameObject::Create("TailLamps", root->transform());
  auto* tailLamps = tail->AddComponent<engine::MeshRenderer>();
  tailLamps->mesh = LampsFor(k, false);
  tailLamps->SetMaterial(LampMaterial());
  auto* lamps = root->AddComponent<traffic::VehicleLamps>();
  lamps->tail = tailLamps;
  for (bool right : {false, true}) {
    GameObject* side = GameObject::Create(right ? "RightIndicators" : "LeftIndicators", root->transform());
    auto* indicators = side->AddComponent<engine::MeshRenderer>();
    indicators->mesh = IndicatorsFor(k, right);
    indicators->SetMaterial(LampMaterial());
    indicators->color = Color(1.0f, 0.62f, 0.08f, 1.0f);
    indicators->SetEnabled(false);
    (right ? lamps->rightIndicators : lamps->leftIndicators) = indicators;
  }
  if (!night) return;
  // At night the head lamps light the road ahead of the vehicle.
  AddLamp("Headlight", root->transform(),
          {.type = engine::LightType::Spot,
           .at = {0.0f, kRideHeight + 0.8f, k.length * 0.5f + 0.4f},
           .aim = {12.0f, 0.0f, 0.0f},
           .color = Color(1.0f, 0.93f, 0.78f, 1.0f),
           .intensity = 1.6f,
           .range = 24.0f,
           .spotAngle = 55.0f});
}

engine::BoxCollider* Volume(const std::string& name, GameObject* root, const Vector3& at, const Vector3& size) {
  GameObject* go = GameObject::Create(name, root->transform());
  go->layer = engine::Physics::kIgnoreRaycastLayer;
  go->transform()->SetLocalPosition(at);
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetIsTrigger(true);
  return box;
}

void AddWheels(GameObject* root, const VehicleKind& k, traffic::TrafficCar_Wheel* drive) {
  const char* names[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  // Mounted so that the suspension is half compressed with the origin at its spawn height.
  const float mountY = kWheelRadius + kSuspension * 0.5f - kGroundBelowOrigin;
  for (int i = 0; i < 4; ++i) {
    const float x = (i % 2 == 0 ? -1.0f : 1.0f) * (k.width * 0.5f - 0.12f);
    const float z = (i < 2 ? 1.0f : -1.0f) * (k.length * 0.5f - 0.9f);
    GameObject* go = GameObject::Create(names[i], root->transform());
    go->transform()->SetLocalPosition({x, mountY, z});
    auto* wheel = go->AddComponent<engine::WheelCollider>();
    wheel->SetRadius(kWheelRadius);
    wheel->SetSuspensionDistance(kSuspension);
    // A quarter of the weight compresses the spring by half its travel.
    wheel->SetSpring(k.mass * 9.81f * 0.25f / (kSuspension * 0.5f));
    wheel->SetDamper(k.mass * 2.0f);
    drive->wheel_Colliders[static_cast<size_t>(i)] = wheel;
  }
  GameObject* com = GameObject::Create("COM", root->transform());
  com->transform()->SetLocalPosition({0.0f, kRideHeight + 0.3f, 0.0f});
  drive->COM = com->transform();
  // A light push of its own; the TrafficCar force does the driving.
  drive->moveSpeed = k.mass * 0.5f;
}

}  // namespace

const std::vector<VehicleKind>& VehicleKinds() {
  static const std::vector<VehicleKind> kinds = {
      {"SmallCar", 1.7f, 1.4f, 3.7f, 900.0f, 56.0f, 70.0f, Color(0.80f, 0.16f, 0.14f, 1.0f)},
      {"Sedan", 1.85f, 1.45f, 4.7f, 1300.0f, 52.0f, 66.0f, Color(0.20f, 0.36f, 0.70f, 1.0f)},
      {"SUV", 2.0f, 1.8f, 4.9f, 1900.0f, 48.0f, 60.0f, Color(0.16f, 0.34f, 0.22f, 1.0f)},
      {"Van", 2.0f, 2.3f, 5.2f, 2200.0f, 44.0f, 56.0f, Color(0.92f, 0.92f, 0.90f, 1.0f), true},
      {"Truck", 2.5f, 3.6f, 11.0f, 9000.0f, 36.0f, 46.0f, Color(0.90f, 0.45f, 0.10f, 1.0f)},
      {"Bus", 2.55f, 3.2f, 12.0f, 11000.0f, 38.0f, 48.0f, Color(0.95f, 0.76f, 0.12f, 1.0f)},
  };
  return kinds;
}

float ForceForSpeed(float speed, float mass) { return speed * mass / (100000.0f * kFrameTime); }

GameObject* BuildTrafficVehicle(const VehicleKind& k, const TrafficOptions& options, engine::Transform* parent) {
  GameObject* root = GameObject::Create(k.name, parent);
  root->tag = "Traffic Car";
  auto* body = root->AddComponent<engine::Rigidbody>();
  body->SetMass(k.mass);
  body->SetDrag(1.0f);
  body->SetUseGravity(k.onWheels);
  body->SetConstraints(k.onWheels ? engine::RigidbodyConstraints::FreezeRotation
                                  : engine::RigidbodyConstraints::FreezeRotation |
                                        engine::RigidbodyConstraints::FreezePositionY);
  auto* hull = root->AddComponent<engine::BoxCollider>();
  hull->SetSize({k.width, k.height, k.length});
  hull->SetCenter({0.0f, kRideHeight + k.height * 0.5f, 0.0f});

  GameObject* model = GameObject::Create("Body", root->transform());
  auto* renderer = model->AddComponent<engine::MeshRenderer>();
  renderer->mesh = ModelFor(k, options.tint);
  renderer->castsContactShadow = true;
  AddLamps(root, k, options.night);

  auto* car = root->AddComponent<traffic::TrafficCar>();
  car->isActive = options.isActive;
  car->minForce = ForceForSpeed(k.minSpeed, k.mass);
  car->maxForce = ForceForSpeed(k.maxSpeed, k.mass);
  // A few checks a second are enough to ease off in time at these speeds, and cheap in dense traffic.
  car->raycastUpdate = 0.1f;
  // One lane change moves one lane over, at a lane a second.
  car->sideMoveAmount = kLaneWidth;
  GameObject* spot = GameObject::Create("RaycastSpot", root->transform());
  spot->transform()->SetLocalPosition({0.0f, kRideHeight + k.height * 0.4f, k.length * 0.5f + 0.3f});
  car->raycastSpot = spot->transform();

  auto* nearPass = Volume("NearPass", root, {0.0f, kRideHeight + k.height * 0.5f, 0.0f},
                          {k.width + 2.0f * kNearPassMargin, k.height + 1.0f, k.length + 1.0f});
  nearPass->gameObject()->AddComponent<ride::ScoreTrigger>();
  for (bool right : {true, false}) {
    auto* sensor =
        Volume(right ? "RightSensor" : "LeftSensor", root, {right ? kLaneWidth : -kLaneWidth, kRideHeight + 1.0f, 0.0f},
               {kSensorWidth, 2.0f, k.length + 4.0f});
    sensor->gameObject()->AddComponent<traffic::AIMoveTrigger>()->isRight = right;
  }

  if (k.onWheels) AddWheels(root, k, root->AddComponent<traffic::TrafficCar_Wheel>());
  root->AddComponent<traffic::DestroyByDistance>()->distanceToDestroy = options.distanceToDestroy;
  return root;
}

std::vector<engine::Prefab> TrafficPrefabs(const TrafficOptions& options) {
  std::vector<engine::Prefab> prefabs;
  for (const VehicleKind& kind : VehicleKinds()) {
    prefabs.push_back([kind, options] { return BuildTrafficVehicle(kind, options); });
  }
  return prefabs;
}

}  // namespace content
