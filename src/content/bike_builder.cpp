#include "content/bike_builder.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "content/bike_voice.h"
#include "content/box_bike.h"
#include "content/rider_tuck.h"
#include "content/score_popup.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/engine_voice.h"
#include "engine/audio/synth.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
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
using engine::Transform;
using engine::Vector3;

namespace {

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

std::shared_ptr<engine::AnimationClip> ThrottleClip() {
  auto clip = std::make_shared<engine::AnimationClip>("Throttle");
  clip->AddRotationKey("Grip", 0.0f, engine::kIdentity);
  clip->AddRotationKey("Grip", 0.35f, engine::Euler(-40.0f, 0.0f, 0.0f));
  return clip;
}

// The rider's states: at rest, the front lifted about the rear tyre, and thrown off the bike.
void AddRiderStates(engine::Animator* animator, const Vector3& seat) {
  const std::string lift = "CarBody/Lift";
  const std::string rider = "CarBody/Lift/Rider";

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

// The throttle hand's clip, the needle, the bike's own speed readout and the bar's steering.
engine::Animation* AttachCockpit(const BikeTuning& t, const BikeParts& parts, engine::TextMesh*& speedText) {
  auto* hand = parts.rightHand->gameObject()->AddComponent<engine::Animation>();
  hand->AddClip(ThrottleClip(), "Throttle");

  auto* needle = parts.needle->gameObject()->AddComponent<ride::Needle>();
  needle->xAxisDegree = kBikeDialTilt;
  needle->maxVel = t.nextGearSpeed;
  needle->maxAngle = 240.0f;
  needle->rotationAxis = {0.0f, 0.0f, -1.0f};

  parts.speedText->SetLocalRotation(engine::Euler(kBikeDialTilt, 0.0f, 0.0f));
  speedText = parts.speedText->gameObject()->AddComponent<engine::TextMesh>();
  speedText->characterSize = 0.038f;
  speedText->anchor = engine::ui::TextAnchor::MiddleCenter;
  speedText->color = Color(1.0f, 0.95f, 0.7f, 1.0f);

  auto* lean = parts.handlebar->gameObject()->AddComponent<ride::SteeringWheelLean>();
  lean->target = parts.handlebar;
  return hand;
}

// How far the rider's eye looks down: past the clocks, so that the bars, the hands and the tank
// fill the bottom of the view, but never so far that the road ahead leaves it.
float CockpitPitch(const BikeParts& parts) {
  // The bike is built at the origin, so world positions are the bike's own.
  const Vector3 toDial = parts.needle->position() - parts.eye;
  const float down = glm::degrees(std::atan2(-toDial.y, std::max(toDial.z, 0.01f)));
  return std::clamp(down - 8.0f, 12.0f, 27.0f);
}

// The bike's model, or the primitive bike when the model cannot be used.
BikeParts BuildParts(const BikeTuning& t, Transform* carBody) {
  BikeParts parts;
  if (t.model.empty()) return BuildBoxParts(t, carBody);
  // The table names a file among the game's own assets, never one elsewhere on the machine.
  const std::filesystem::path model(t.model);
  const bool inAssets =
      model.is_relative() && std::none_of(model.begin(), model.end(), [](const auto& part) { return part == ".."; });
  if (!inAssets) {
    engine::Log::Error("Bike \"" + t.name + "\": model \"" + t.model +
                       "\" is not a file under the assets; building the bike from primitives");
  } else if (BuildModelParts(engine::Application::assetsPath() / model, t, carBody, parts)) {
    return parts;
  }
  return BuildBoxParts(t, carBody);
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
  collider->SetSize({0.7f, 1.3f, t.wheelBase + 2.0f * t.wheelRadius});
  collider->SetCenter({0.0f, -kBikeRideHeight + 0.65f, 0.0f});
  // Full steering carries the bike further sideways in one step than a rail is thick.
  body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);

  GameObject* parentCar = ChildAt("ParentCar", bike->transform());
  GameObject* riderRig = ChildAt("RiderRig", parentCar->transform());
  GameObject* carBody = ChildAt("CarBody", riderRig->transform());
  const BikeParts parts = BuildParts(t, carBody->transform());
  GameObject* com = ChildAt("COM", bike->transform(), parts.com);
  engine::TextMesh* speedText = nullptr;
  engine::Animation* hand = AttachCockpit(t, parts, speedText);
  if (parts.torso) {
    auto* tuck = parts.rider->gameObject()->AddComponent<RiderTuck>();
    tuck->torso = parts.torso;
    tuck->fullTuckSpeed = t.nextGearSpeed;
  }

  auto* animator = riderRig->AddComponent<engine::Animator>();
  AddRiderStates(animator, parts.rider->localPosition());
  animator->AddBool("Dead");
  animator->AddBool("Wheelie");
  auto* wheelie = riderRig->AddComponent<ride::Wheelie>();
  wheelie->carBody = carBody->transform();

  // The eye, inside the hidden helmet, looks over the dash at the bars and both hands.
  GameObject* pivot = ChildAt("CameraPivot", bike->transform(), parts.eye);
  auto* cameraLean = pivot->AddComponent<ride::CameraLean>();
  cameraLean->target = pivot->transform();
  GameObject* eye = ChildAt(kCockpitCameraName, pivot->transform());
  eye->tag = engine::Camera::kMainCameraTag;
  eye->transform()->SetLocalRotation(engine::Euler(CockpitPitch(parts), 0.0f, 0.0f));
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->nearClipPlane = 0.05f;
  camera->fieldOfView = 75.0f;
  camera->farClipPlane = 600.0f;
  camera->SetEnabled(false);
  eye->AddComponent<engine::AudioListener>()->SetEnabled(false);

  GameObject* scoreAnchor = ChildAt("ScoreAnchor", bike->transform(), {0.0f, 1.6f, 0.6f});

  auto* controller = bike->AddComponent<ride::BikeController>();
  controller->distanceFromRoad = kBikeRideHeight;
  controller->COM = com->transform();
  controller->Boost = t.Boost;
  controller->moveSpeed = t.moveSpeed;
  controller->carBody = carBody->transform();
  controller->leanValue = t.leanValue;
  controller->leanSpeed = t.leanSpeed;
  controller->speedText = speedText;
  controller->handANim = hand;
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
  wheels->wheels = {parts.rearWheel, parts.frontWheel};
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
