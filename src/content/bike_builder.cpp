#include "content/bike_builder.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/bike_voice.h"
#include "content/score_popup.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/engine_voice.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/text_mesh.h"
#include "ride/bike_controller.h"
#include "ride/camera_lean.h"
#include "ride/collision_controller.h"
#include "ride/needle.h"
#include "ride/speed_noise.h"
#include "ride/steering_wheel_lean.h"
#include "ride/vehicle_audio.h"
#include "ride/wheel_rotator.h"
#include "ride/wheelie.h"

namespace content {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Place;
using engine::Transform;
using engine::Vector3;

namespace {

// The bike's pivot rides this high above the road (BikeController.distanceFromRoad).
constexpr float kRideHeight = kBikeRideHeight;
// Where the road is, in the bike's own coordinates.
constexpr float kGround = -kRideHeight;
// The dial leans back towards the rider by this much (Needle.xAxisDegree).
constexpr float kDialTilt = 21.0f;

const Color kTyre{0.07f, 0.07f, 0.08f, 1.0f};
const Color kChrome{0.72f, 0.73f, 0.76f, 1.0f};
const Color kEngineGrey{0.25f, 0.26f, 0.28f, 1.0f};
const Color kSkin{0.86f, 0.68f, 0.55f, 1.0f};
const Color kVisor{0.08f, 0.10f, 0.14f, 1.0f};
const Color kLampWhite{1.0f, 0.96f, 0.80f, 1.0f};
const Color kLampRed{0.85f, 0.05f, 0.05f, 1.0f};

Color ParseColor(const std::string& hex, const std::string& bike) {
  if (hex.size() == 7 && hex[0] == '#') {
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(hex.c_str() + 1, &end, 16);
    if (end == hex.c_str() + 7) {
      return Color(static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                   static_cast<float>(rgb & 0xff) / 255.0f, 1.0f);
    }
  }
  engine::Log::Error("Bike \"" + bike + "\": colour \"" + hex + "\" is not #rrggbb; painting it grey");
  return Color(0.5f, 0.5f, 0.5f, 1.0f);
}

// The sounds every bike shares; made once, they take a moment to synthesise.
struct BikeSounds {
  std::shared_ptr<engine::AudioClip> gear = engine::Synth::GearClick();
  std::shared_ptr<engine::AudioClip> horn = engine::Synth::Horn();
  std::shared_ptr<engine::AudioClip> crash = engine::Synth::Crash();
  std::shared_ptr<engine::AudioClip> wind = engine::RideSynth::WindLoop();
  std::shared_ptr<engine::AudioClip> tyres = engine::RideSynth::TyreLoop();
  // A knock against the rail: the first fifth of a second of the crash, quieter.
  std::shared_ptr<engine::AudioClip> knock = Knock(crash);

  // Made from the crash only when first played, like the crash itself.
  static std::shared_ptr<engine::AudioClip> Knock(std::shared_ptr<engine::AudioClip> crash) {
    if (!crash) return nullptr;
    const int frames = std::min(crash->frameCount(), engine::Synth::kSampleRate / 5);
    return engine::AudioClip::Deferred("Knock", 1, engine::Synth::kSampleRate, frames, [crash, frames] {
      const auto& all = crash->samples();
      const auto n = static_cast<size_t>(frames);
      std::vector<float> part(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
      // Fade the cut end so it does not click.
      for (size_t i = 0; i < n; ++i) part[i] *= 0.6f * (1.0f - static_cast<float>(i) / static_cast<float>(n));
      return part;
    });
  }
};

const BikeSounds& Sounds() {
  static const BikeSounds sounds;
  return sounds;
}

GameObject* Child(const std::string& name, Transform* parent, const Vector3& at = engine::Vec3::zero) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(at);
  return go;
}

void Show(GameObject* go, const MeshBuilder& mesh) {
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  renderer->mesh = mesh.Build();
}

// A box stretched from a to b (arms, legs, fork legs).
void Limb(MeshBuilder& b, const Vector3& from, const Vector3& to, float thickness, const Color& color) {
  const Vector3 along = to - from;
  const float length = glm::length(along);
  if (length <= 0.0f) return;
  const Vector3 euler = engine::ToEuler(engine::LookRotation(along / length));
  b.AddBox({thickness, thickness, length}, Place((from + to) * 0.5f, euler), color);
}

// The bike's measurements in the bike's own coordinates; Lift-relative points subtract liftOrigin.
struct Geometry {
  float r, wheelBase;
  Vector3 rearAxle, frontAxle, liftOrigin, hip, barCentre, head;

  explicit Geometry(const BikeTuning& t)
      : r(t.wheelRadius),
        wheelBase(t.wheelBase),
        rearAxle(0.0f, kGround + t.wheelRadius, -t.wheelBase * 0.5f),
        frontAxle(0.0f, kGround + t.wheelRadius, t.wheelBase * 0.5f),
        liftOrigin(0.0f, kGround, -t.wheelBase * 0.5f),
        hip(0.0f, kGround + t.seatHeight, -t.wheelBase * 0.17f),
        barCentre(0.0f, kGround + t.handlebarHeight, t.wheelBase * 0.5f - 0.28f),
        head(0.0f, kGround + t.seatHeight + 0.74f, -t.wheelBase * 0.17f + 0.30f) {}

  Vector3 InLift(const Vector3& p) const { return p - liftOrigin; }
};

MeshBuilder FrameMesh(const BikeTuning& t, const Geometry& g, const Color& paint, const Color& trim) {
  MeshBuilder b;
  auto L = [&](const Vector3& p) { return g.InLift(p); };
  const float tankTop = kGround + t.seatHeight + 0.08f;
  const Vector3 steeringHead(0.0f, g.barCentre.y - 0.12f, g.barCentre.z - 0.05f);

  // Engine block and frame rails.
  b.AddBox({0.32f, 0.34f, 0.55f}, Place(L({0.0f, kGround + g.r + 0.12f, 0.02f})), kEngineGrey);
  Limb(b, L(g.rearAxle + Vector3(0.0f, 0.05f, 0.0f)), L({0.0f, tankTop - 0.12f, -0.1f}), 0.07f, trim);
  Limb(b, L({0.0f, kGround + g.r + 0.2f, 0.2f}), L(steeringHead), 0.08f, trim);
  // Tank, seat and tail.
  const float tankFront = g.hip.z + 0.22f + t.tankLength;
  b.AddBox({0.36f, 0.22f, t.tankLength}, Place(L({0.0f, tankTop - 0.08f, (g.hip.z + 0.22f + tankFront) * 0.5f}),
                                                {-6.0f, 0.0f, 0.0f}),
           paint);
  b.AddBox({0.28f, 0.08f, 0.5f}, Place(L({0.0f, g.hip.y - 0.04f, g.hip.z - 0.05f})), trim);
  b.AddBox({0.24f, 0.14f, 0.36f}, Place(L({0.0f, g.hip.y + 0.02f, g.hip.z - 0.42f}), {12.0f, 0.0f, 0.0f}), paint);
  b.AddBox({0.16f, 0.06f, 0.04f}, Place(L({0.0f, g.hip.y - 0.02f, g.hip.z - 0.61f})), kLampRed);
  // Swing arm and exhaust.
  Limb(b, L(g.rearAxle), L({0.0f, kGround + g.r + 0.1f, -0.05f}), 0.08f, kChrome);
  Limb(b, L({0.2f, kGround + g.r + 0.0f, 0.15f}), L({0.22f, kGround + g.r + 0.15f, g.rearAxle.z - 0.1f}), 0.1f,
       kChrome);
  // Front fork, from the axle up to the steering head.
  for (float side : {-0.1f, 0.1f}) {
    Limb(b, L(g.frontAxle + Vector3(side, 0.0f, 0.0f)), L(steeringHead + Vector3(side, 0.0f, 0.0f)), 0.05f,
         kChrome);
  }
  // Mudguard over the front tyre.
  b.AddBox({0.14f, 0.04f, g.r * 1.4f}, Place(L(g.frontAxle + Vector3(0.0f, g.r + 0.06f, 0.0f))), paint);

  if (t.fairing >= 1) {
    // Cowl round the headlight, with a dark screen above it.
    b.AddBox({0.46f, 0.34f, 0.3f}, Place(L(steeringHead + Vector3(0.0f, -0.02f, 0.2f)), {-15.0f, 0.0f, 0.0f}), paint);
    b.AddBox({0.38f, 0.22f, 0.03f}, Place(L(steeringHead + Vector3(0.0f, 0.22f, 0.22f)), {-35.0f, 0.0f, 0.0f}),
             kVisor);
  }
  if (t.fairing >= 2) {
    // Side panels down over the engine.
    for (float side : {-0.19f, 0.19f}) {
      b.AddBox({0.03f, 0.36f, 0.7f}, Place(L({side, kGround + g.r + 0.2f, 0.12f})), paint);
    }
  }
  b.AddBox({0.14f, 0.1f, 0.04f}, Place(L(steeringHead + Vector3(0.0f, -0.02f, t.fairing >= 1 ? 0.36f : 0.12f))),
           kLampWhite);
  return b;
}

MeshBuilder RiderMesh(const Geometry& g, const Color& suit) {
  // Built about the hip, so the crash clip can throw the rider as one piece.
  MeshBuilder b;
  const Vector3 shoulder(0.0f, 0.55f, 0.2f);
  b.AddBox({0.34f, 0.16f, 0.3f}, Place({0.0f, 0.06f, 0.0f}), suit);
  Limb(b, {0.0f, 0.08f, 0.02f}, shoulder, 0.34f, suit);
  const Vector3 grip = g.barCentre - g.hip;
  for (float side : {-1.0f, 1.0f}) {
    const Vector3 knee(side * 0.2f, 0.02f, 0.4f);
    const Vector3 peg(side * 0.2f, kGround + g.r + 0.05f - g.hip.y, 0.12f);
    Limb(b, {side * 0.12f, 0.04f, 0.0f}, knee, 0.14f, suit);
    Limb(b, knee, peg, 0.12f, suit);
    Limb(b, shoulder + Vector3(side * 0.2f, 0.0f, 0.0f), grip + Vector3(side * 0.3f, 0.0f, -0.03f), 0.1f, suit);
  }
  return b;
}

std::shared_ptr<engine::AnimationClip> ThrottleClip() {
  auto clip = std::make_shared<engine::AnimationClip>("Throttle");
  clip->AddRotationKey("Grip", 0.0f, engine::kIdentity);
  clip->AddRotationKey("Grip", 0.35f, engine::Euler(-40.0f, 0.0f, 0.0f));
  return clip;
}

// The rider's states: at rest, the front lifted about the rear tyre, and thrown off the bike.
void AddRiderStates(engine::Animator* animator, const Geometry& g) {
  const std::string lift = "CarBody/Lift";
  const std::string rider = "CarBody/Lift/Rider";
  const Vector3 seat = g.InLift(g.hip);

  auto ride = std::make_shared<engine::AnimationClip>("Ride", engine::WrapMode::Loop);
  ride->AddRotationKey(lift, 0.0f, engine::kIdentity);
  ride->AddPositionKey(rider, 0.0f, seat);
  ride->AddRotationKey(rider, 0.0f, engine::kIdentity);
  ride->AddPositionKey(rider, 1.0f, seat);

  auto wheelie = std::make_shared<engine::AnimationClip>("Wheelie", engine::WrapMode::ClampForever);
  wheelie->AddRotationKey(lift, 0.0f, engine::kIdentity);
  wheelie->AddRotationKey(lift, 0.5f, engine::Euler(-24.0f, 0.0f, 0.0f));
  wheelie->AddPositionKey(rider, 0.0f, seat);
  wheelie->AddRotationKey(rider, 0.0f, engine::kIdentity);
  wheelie->AddRotationKey(rider, 0.5f, engine::Euler(10.0f, 0.0f, 0.0f));

  // Over the bars and sideways, tumbling, and down on the road beside the bike.
  auto dead = std::make_shared<engine::AnimationClip>("Dead", engine::WrapMode::ClampForever);
  dead->AddRotationKey(lift, 0.0f, engine::kIdentity);
  dead->AddRotationKey(lift, 0.6f, engine::Euler(0.0f, 0.0f, 60.0f));
  dead->AddPositionKey(rider, 0.0f, seat);
  dead->AddPositionKey(rider, 0.3f, seat + Vector3(0.9f, 0.7f, 1.4f));
  dead->AddPositionKey(rider, 0.8f, Vector3(2.2f, 0.15f, seat.z + 3.0f));
  dead->AddRotationKey(rider, 0.0f, engine::kIdentity);
  dead->AddRotationKey(rider, 0.3f, engine::Euler(50.0f, 20.0f, -60.0f));
  dead->AddRotationKey(rider, 0.8f, engine::Euler(90.0f, 40.0f, -90.0f));

  animator->AddState({"Ride", ride, 1.0f, engine::WrapMode::Loop});
  animator->AddState({"Wheelie", wheelie, 1.0f, engine::WrapMode::ClampForever});
  animator->AddState({"Dead", dead, 1.0f, engine::WrapMode::ClampForever});
  animator->AddTransition({"", "Dead", {{"Dead", true}}, 0.1f});
  animator->AddTransition({"Dead", "Ride", {{"Dead", false}}, 0.2f});
  animator->AddTransition({"Ride", "Wheelie", {{"Wheelie", true}}, 0.25f});
  animator->AddTransition({"Wheelie", "Ride", {{"Wheelie", false}}, 0.3f});
}

// The handlebar with the throttle hand and the dial; returns the pieces the components need.
struct Cockpit {
  Transform* handlebar;
  engine::Animation* hand;
  engine::TextMesh* speedText;
};

Cockpit BuildCockpit(const BikeTuning& t, const Geometry& g, Transform* lift, const Color& paint,
                     const Color& suit) {
  GameObject* bar = Child("Handlebar", lift, g.InLift(g.barCentre));
  MeshBuilder barMesh;
  barMesh.AddCylinder(0.022f, 0.62f, 8, Place(engine::Vec3::zero, {0.0f, 0.0f, 90.0f}), kChrome);
  barMesh.AddBox({0.1f, 0.08f, 0.08f}, Place({0.0f, -0.04f, 0.0f}), kEngineGrey);
  // The left hand holds its grip still.
  barMesh.AddBox({0.09f, 0.07f, 0.09f}, Place({-0.3f, 0.0f, 0.0f}), suit);
  Show(bar, barMesh);

  GameObject* handObject = Child("RightHand", bar->transform(), {0.3f, 0.0f, 0.0f});
  GameObject* grip = Child("Grip", handObject->transform());
  MeshBuilder handMesh;
  handMesh.AddCylinder(0.028f, 0.12f, 8, Place(engine::Vec3::zero, {0.0f, 0.0f, 90.0f}), kTyre);
  handMesh.AddBox({0.09f, 0.07f, 0.09f}, Place({0.0f, 0.02f, -0.01f}), suit);
  // A knuckle ridge, so the twist shows from the saddle.
  handMesh.AddBox({0.08f, 0.02f, 0.03f}, Place({0.0f, 0.06f, -0.04f}), kSkin);
  Show(grip, handMesh);
  auto* hand = handObject->AddComponent<engine::Animation>();
  hand->AddClip(ThrottleClip(), "Throttle");

  GameObject* dash = Child("Dash", bar->transform(), {0.0f, 0.09f, 0.06f});
  MeshBuilder dial;
  dial.AddCylinder(0.085f, 0.03f, 16, Place(engine::Vec3::zero, {kDialTilt - 90.0f, 0.0f, 0.0f}), kTyre);
  dial.AddCylinder(0.075f, 0.005f, 16, Place({0.0f, 0.0f, -0.016f}, {kDialTilt - 90.0f, 0.0f, 0.0f}),
                   Color(0.92f, 0.92f, 0.9f, 1.0f));
  // The speed readout sits on a plate above the dial: below it, the bar would hide it from the saddle.
  dial.AddBox({0.2f, 0.05f, 0.05f}, Place({0.0f, 0.115f, 0.03f}, {kDialTilt, 0.0f, 0.0f}), paint);
  Show(dash, dial);

  GameObject* needleObject = Child("Needle", dash->transform(), {0.0f, 0.0f, -0.02f});
  GameObject* needleShape = Child("NeedleShape", needleObject->transform());
  // At rest the needle points to eight o'clock and turns clockwise as the rider sees it.
  MeshBuilder needleMesh;
  needleMesh.AddBox({0.065f, 0.007f, 0.004f}, Place({-0.028f, 0.0f, -0.004f}), kLampRed);
  Show(needleShape, needleMesh);
  needleShape->transform()->SetLocalRotation(engine::Euler(0.0f, 0.0f, 30.0f));
  auto* needle = needleObject->AddComponent<ride::Needle>();
  needle->xAxisDegree = kDialTilt;
  needle->maxVel = t.nextGearSpeed;
  needle->maxAngle = 240.0f;
  needle->rotationAxis = {0.0f, 0.0f, -1.0f};

  GameObject* textObject = Child("SpeedText", dash->transform(), {0.0f, 0.115f, 0.0f});
  textObject->transform()->SetLocalRotation(engine::Euler(kDialTilt, 0.0f, 0.0f));
  auto* speedText = textObject->AddComponent<engine::TextMesh>();
  speedText->characterSize = 0.038f;
  speedText->anchor = engine::ui::TextAnchor::MiddleCenter;
  speedText->color = Color(1.0f, 0.95f, 0.7f, 1.0f);

  auto* lean = bar->AddComponent<ride::SteeringWheelLean>();
  lean->target = bar->transform();
  return {bar->transform(), hand, speedText};
}

template <class... Behaviours>
void DisableAll(GameObject* root) {
  (([&] {
     for (auto* c : root->GetComponentsInChildren<Behaviours>(true)) c->SetEnabled(false);
   })(),
   ...);
}

}  // namespace

GameObject* BuildBike(const BikeTuning& t) {
  const Geometry g(t);
  const Color paint = ParseColor(t.primaryColor, t.name);
  const Color trim = ParseColor(t.secondaryColor, t.name);
  const Color suit = ParseColor(t.riderColor, t.name);
  const BikeSounds& sounds = Sounds();

  GameObject* bike = GameObject::Create(t.name);
  bike->tag = "Player";
  auto* body = bike->AddComponent<engine::Rigidbody>();
  body->SetMass(t.mass);
  body->SetDrag(t.drag);
  body->SetAngularDrag(5.0f);
  // The bike is held at riding height and never turns; only the road plane is free.
  body->SetUseGravity(false);
  body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation | engine::RigidbodyConstraints::FreezePositionY);
  auto* collider = bike->AddComponent<engine::BoxCollider>();
  collider->SetSize({0.7f, 1.3f, g.wheelBase + 2.0f * g.r});
  collider->SetCenter({0.0f, kGround + 0.65f, 0.0f});
  // Full steering carries the bike further sideways in one step than a rail is thick.
  body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);

  GameObject* com = Child("COM", bike->transform(), {0.0f, kGround + g.r + 0.15f, 0.0f});
  GameObject* parentCar = Child("ParentCar", bike->transform());
  GameObject* riderRig = Child("RiderRig", parentCar->transform());
  GameObject* carBody = Child("CarBody", riderRig->transform());
  GameObject* lift = Child("Lift", carBody->transform(), g.liftOrigin);

  MeshBuilder frame = FrameMesh(t, g, paint, trim);
  Show(Child("Frame", lift->transform()), frame);
  MeshBuilder wheel;
  wheel.AddWheel(g.r, 0.16f, Place(engine::Vec3::zero, {0.0f, 0.0f, 90.0f}), kTyre, kChrome, 18);
  GameObject* rearWheel = Child("RearWheel", lift->transform(), g.InLift(g.rearAxle));
  GameObject* frontWheel = Child("FrontWheel", lift->transform(), g.InLift(g.frontAxle));
  Show(rearWheel, wheel);
  Show(frontWheel, wheel);
  GameObject* rider = Child("Rider", lift->transform(), g.InLift(g.hip));
  Show(rider, RiderMesh(g, suit));
  // The helmet is its own object: the cockpit view hides it, since the eye sits inside it.
  MeshBuilder helmet;
  helmet.AddSphere(0.15f, 6, 10, Place(engine::Vec3::zero), paint);
  helmet.AddBox({0.2f, 0.08f, 0.05f}, Place({0.0f, 0.0f, 0.13f}), kVisor);
  Show(Child(kHelmetName, rider->transform(), g.head - g.hip), helmet);
  const Cockpit cockpit = BuildCockpit(t, g, lift->transform(), paint, suit);

  auto* animator = riderRig->AddComponent<engine::Animator>();
  AddRiderStates(animator, g);
  animator->AddBool("Dead");
  animator->AddBool("Wheelie");
  auto* wheelie = riderRig->AddComponent<ride::Wheelie>();
  wheelie->carBody = carBody->transform();

  // The eye, inside the hidden helmet, looks over the dash at the bars and both hands.
  GameObject* pivot = Child("CameraPivot", bike->transform(), g.head + Vector3(0.0f, 0.04f, -0.04f));
  auto* cameraLean = pivot->AddComponent<ride::CameraLean>();
  cameraLean->target = pivot->transform();
  GameObject* eye = Child(kCockpitCameraName, pivot->transform());
  eye->tag = engine::Camera::kMainCameraTag;
  eye->transform()->SetLocalRotation(engine::Euler(22.0f, 0.0f, 0.0f));
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->nearClipPlane = 0.05f;
  camera->fieldOfView = 75.0f;
  camera->farClipPlane = 600.0f;
  camera->SetEnabled(false);
  eye->AddComponent<engine::AudioListener>()->SetEnabled(false);

  GameObject* scoreAnchor = Child("ScoreAnchor", bike->transform(), {0.0f, 1.6f, 0.6f});

  auto* controller = bike->AddComponent<ride::BikeController>();
  controller->distanceFromRoad = kRideHeight;
  controller->COM = com->transform();
  controller->Boost = t.Boost;
  controller->moveSpeed = t.moveSpeed;
  controller->carBody = carBody->transform();
  controller->leanValue = t.leanValue;
  controller->leanSpeed = t.leanSpeed;
  controller->speedText = cockpit.speedText;
  controller->handANim = cockpit.hand;
  controller->parentCar = parentCar->transform();
  controller->keyboardSteerScale = t.steerScale;
  // The keyboard formula doubles its axis and the tilt formula does not: so weighted, a firm
  // half-g tilt asks what the full keyboard axis asks.
  controller->tiltSteerScale = t.steerScale * 2.0f / 0.5f;
  controller->tiltSteerLimit = t.steerButtonInput;

  auto* crash = bike->AddComponent<ride::CollisionController>();
  crash->collisionSound = sounds.knock;
  crash->deadSound = sounds.crash;
  crash->deadAnimation = animator;
  crash->scorePrefab = ScorePopupPrefab();
  crash->scorePosition = scoreAnchor->transform();

  auto* audio = bike->AddComponent<ride::VehicleAudio>();
  // Only the voices of bikes that are built get made.
  audio->EngineSound = BikeEngineSound(t.voice);
  audio->gearShiftClip = sounds.gear;
  audio->horn = sounds.horn;
  audio->totalGears = t.totalGears;
  audio->nextGearSpeed = t.nextGearSpeed;
  audio->PitchMin = t.PitchMin;
  audio->PitchMax = t.PitchMax;

  auto* noise = bike->AddComponent<ride::SpeedNoise>();
  noise->windClip = sounds.wind;
  noise->tyreClip = sounds.tyres;

  auto* wheels = bike->AddComponent<ride::WheelRotator>();
  wheels->wheels = {rearWheel->transform(), frontWheel->transform()};
  wheels->speed = 24.0f;
  wheels->direction = {1.0f, 0.0f, 0.0f};
  return bike;
}

std::vector<engine::Prefab> BikePrefabs(const std::vector<BikeTuning>& table) {
  std::vector<engine::Prefab> prefabs;
  prefabs.reserve(table.size());
  for (const BikeTuning& tuning : table) {
    prefabs.emplace_back([tuning] { return BuildBike(tuning); });
  }
  return prefabs;
}

engine::Prefab ShowroomBike(engine::Prefab rideBike) {
  return [rideBike] {
    GameObject* bike = rideBike();
    DisableAll<ride::BikeController, ride::CollisionController, ride::VehicleAudio, ride::SpeedNoise,
               ride::WheelRotator, ride::Wheelie, ride::CameraLean, ride::SteeringWheelLean, ride::Needle>(bike);
    if (auto* body = bike->GetComponent<engine::Rigidbody>()) body->SetIsKinematic(true);
    return bike;
  };
}

}  // namespace content
