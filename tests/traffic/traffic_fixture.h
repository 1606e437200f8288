#pragma once
// Minimal traffic for the traffic-car tests: a floating box body tagged "Traffic Car" with its
// raycastSpot just in front of its collider and two side sensors that touch its flanks, plus the
// things a vehicle meets on the road (an obstacle ahead, a road edge, the player's bike). Nothing
// has gravity, so a body moves only by its own drive or as the test pushes it.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "support/test_world.h"
#include "traffic/ai_move_trigger.h"
#include "traffic/traffic_car.h"

namespace traffic_test {

using namespace engine;
using namespace traffic;

inline constexpr float kFrame = 1.0f / 60.0f;
// The car's box is 2 x 1.5 x 4; its ray starts half a unit in front of it.
inline constexpr float kSpotAhead = 2.5f;

struct CarSettings {
  bool isActive = false;
  float force = 40.0f;  // minForce = maxForce, so startSpeed is known
  float raycastUpdate = 0.0f;
  float sideMovingRandomize = 7.0f;
};

struct TestCar {
  GameObject* root = nullptr;
  TrafficCar* car = nullptr;
  Rigidbody* body = nullptr;
  AIMoveTrigger* right = nullptr;
  AIMoveTrigger* left = nullptr;
};

// Each test (or each case of a table) makes its own TestWorld before building objects.
class TrafficTest : public ::testing::Test {
 protected:
  TestCar MakeCar(const Vector3& at, const CarSettings& s = {}) {
    TestCar c;
    c.root = GameObject::Create("Car");
    c.root->tag = "Traffic Car";
    c.root->transform()->SetPosition(at);
    c.body = c.root->AddComponent<Rigidbody>();
    c.body->SetUseGravity(false);
    c.body->SetMass(1000.0f);
    c.root->AddComponent<BoxCollider>()->SetSize({2.0f, 1.5f, 4.0f});
    c.car = c.root->AddComponent<TrafficCar>();
    c.car->isActive = s.isActive;
    c.car->minForce = c.car->maxForce = s.force;
    c.car->raycastUpdate = s.raycastUpdate;
    c.car->sideMovingRandomize = s.sideMovingRandomize;
    GameObject* spot = GameObject::Create("RaycastSpot", c.root->transform());
    spot->transform()->SetLocalPosition({0.0f, 0.0f, kSpotAhead});
    c.car->raycastSpot = spot->transform();
    c.right = Sensor(c.root, true);
    c.left = Sensor(c.root, false);
    return c;
  }

  // A solid or trigger box centred `gap` units ahead of a car's ray origin.
  GameObject* Ahead(const TestCar& c, float gap, bool trigger = false) {
    GameObject* o = Box("Obstacle", c.car->raycastSpot->position() + Vector3(0.0f, 0.0f, gap), {1.0f, 1.0f, 1.0f});
    o->GetComponent<BoxCollider>()->SetIsTrigger(trigger);
    return o;
  }

  GameObject* Box(const std::string& name, const Vector3& at, const Vector3& size, const std::string& tag = "Untagged") {
    GameObject* o = GameObject::Create(name);
    o->tag = tag;
    o->transform()->SetPosition(at);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
  }

  // A seed for the shared stream under which a car's lane-change roll comes out as `roll`: the car
  // draws its force first and its roll second.
  static std::uint32_t SeedForRoll(int roll) {
    for (std::uint32_t seed = 1;; ++seed) {
      RandomSource source(seed);
      source.Range(0.0f, 1.0f);
      if (static_cast<int>(std::floor(source.Range(0.0f, 1.4f))) == roll) return seed;
    }
  }

 private:
  // Beside the car, overlapping its flank a little, so a sensor that counted its own car would show.
  AIMoveTrigger* Sensor(GameObject* car, bool right) {
    GameObject* o = GameObject::Create(right ? "RightSensor" : "LeftSensor", car->transform());
    o->transform()->SetLocalPosition({right ? 2.4f : -2.4f, 0.0f, 0.0f});
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize({3.0f, 1.5f, 4.0f});
    box->SetIsTrigger(true);
    auto* sensor = o->AddComponent<AIMoveTrigger>();
    sensor->isRight = right;
    return sensor;
  }
};

}  // namespace traffic_test
