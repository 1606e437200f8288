#pragma once
// Minimal rides for the bike-side tests: a bike built like a template (body, hand, speed text),
// the scene's input system and ride manager, or just a bike whose speed and steering the test
// sets by hand.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/input/input_service.h"
#include "engine/input/scripted_input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/store/player_prefs.h"
#include "engine/text/text_mesh.h"
#include "engine/ui/text.h"
#include "ride/bike_controller.h"
#include "ride/game_manager.h"
#include "ride/input_system.h"
#include "support/test_world.h"

namespace ride_test {

using namespace engine;
using namespace ride;

inline constexpr float kFrame = 1.0f / 60.0f;

// Signed roll about the local z axis (or turn about y) in degrees, in (-180, 180].
inline float RollOf(const Quaternion& q) { return Mathf::DeltaAngle(0.0f, ToEuler(q).z); }
inline float TurnOf(const Quaternion& q) { return Mathf::DeltaAngle(0.0f, ToEuler(q).y); }

struct TestBike {
  GameObject* root = nullptr;
  BikeController* controller = nullptr;
  Rigidbody* body = nullptr;
  Transform* carBody = nullptr;
  Transform* parentCar = nullptr;
  Animation* hand = nullptr;
  TextMesh* speedText = nullptr;
};

class RideTest : public ::testing::Test {
 protected:
  // A bike tagged "Player" at riding height, floating (no gravity, nothing to touch), so only its
  // own drive and side forces move it.
  TestBike MakeBike(float moveSpeed = 500.0f, float mass = 100.0f) {
    TestBike b;
    b.root = GameObject::Create("Bike");
    b.root->tag = "Player";
    b.root->transform()->SetPosition({0.0f, 0.43f, 0.0f});
    b.body = b.root->AddComponent<Rigidbody>();
    b.body->SetUseGravity(false);
    b.body->SetMass(mass);
    b.root->AddComponent<BoxCollider>()->SetSize({0.6f, 1.0f, 2.0f});

    GameObject* com = GameObject::Create("COM", b.root->transform());
    com->transform()->SetLocalPosition({0.0f, -0.3f, 0.1f});
    b.parentCar = GameObject::Create("ParentCar", b.root->transform())->transform();
    b.carBody = GameObject::Create("Body", b.parentCar)->transform();

    GameObject* handObject = GameObject::Create("Hand", b.carBody);
    GameObject::Create("Grip", handObject->transform());
    b.hand = handObject->AddComponent<Animation>();
    auto twist = std::make_shared<AnimationClip>("Throttle");
    twist->AddRotationKey("Grip", 0.0f, kIdentity);
    twist->AddRotationKey("Grip", 0.5f, Euler(-40, 0, 0));
    b.hand->AddClip(twist, "Throttle");

    b.speedText = GameObject::Create("SpeedText", b.root->transform())->AddComponent<TextMesh>();

    b.controller = b.root->AddComponent<BikeController>();
    b.controller->moveSpeed = moveSpeed;
    b.controller->COM = com->transform();
    b.controller->carBody = b.carBody;
    b.controller->parentCar = b.parentCar;
    b.controller->handANim = b.hand;
    b.controller->speedText = b.speedText;
    return b;
  }

  // A bike whose component never runs (disabled), for parts that only read its speed and
  // steering: the test writes those fields directly.
  BikeController* MakeSpeedSource(const std::string& name = "Bike") {
    GameObject* go = GameObject::Create(name);
    go->tag = "Player";
    auto* bike = go->AddComponent<BikeController>();
    bike->SetEnabled(false);
    return bike;
  }

  // The scene's input system with its control groups, with the steer mode a scene may preset.
  InputSystem* MakeInputSystem(SteerMode preset = SteerMode::Buttons) {
    GameObject* go = GameObject::Create("InputSystem");
    auto* input = go->AddComponent<InputSystem>();
    input->steerMode = preset;
    input->controlsParent = GameObject::Create("Controls");
    Transform* parent = input->controlsParent->transform();
    input->throttleRight = GameObject::Create("ThrottleRight", parent);
    input->throttleSide = GameObject::Create("ThrottleSide", parent);
    input->steerButtons = GameObject::Create("SteerButtons", parent);
    input->steeringWheel = GameObject::Create("SteeringWheel", parent);
    return input;
  }

  // The ride manager with the two readouts the bike writes.
  GameManager* MakeManager() {
    auto* manager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    manager->currentSpeedText = GameObject::Create("SpeedReadout")->AddComponent<ui::Text>();
    manager->distanceText = GameObject::Create("DistanceReadout")->AddComponent<ui::Text>();
    return manager;
  }

  testing_support::TestWorld world;
  ScriptedInput& script = *InputService::Get().sourceAs<ScriptedInput>();
};

}  // namespace ride_test
