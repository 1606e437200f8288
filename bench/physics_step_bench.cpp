// Cost of one physics step on a road: N boxes driving in four lanes, each with three trigger
// volumes (two side sensors and a near-pass volume) that overlap the neighbours and the road edges,
// between two long static road edges.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

using namespace engine;

constexpr float kStep = 1.0f / 60.0f;
constexpr float kCruise = 20.0f;
constexpr float kDrag = 1.0f;

void AddBox(GameObject* go, const Vector3& center, const Vector3& size, bool trigger) {
  auto* box = go->AddComponent<BoxCollider>();
  box->SetCenter(center);
  box->SetSize(size);
  box->SetIsTrigger(trigger);
}

std::vector<Rigidbody*> MakeRoad(int vehicles) {
  for (float x : {-9.0f, 9.0f}) {
    GameObject* edge = GameObject::Create("Edge");
    edge->tag = "Road";
    edge->transform()->SetPosition({x, 0, 0});
    AddBox(edge, {0, 0, 0}, {1, 2, 40000}, false);
  }
  std::vector<Rigidbody*> bodies;
  const float lanes[4] = {-6, -2, 2, 6};
  for (int i = 0; i < vehicles; ++i) {
    GameObject* car = GameObject::Create("Car");
    car->tag = "Traffic Car";
    car->transform()->SetPosition({lanes[i % 4], 0, 8.0f * static_cast<float>(i / 4)});
    auto* body = car->AddComponent<Rigidbody>();
    body->SetMass(1000);
    body->SetDrag(kDrag);
    body->SetUseGravity(false);
    body->SetVelocity({0, 0, kCruise});
    AddBox(car, {0, 0, 0}, {2, 1.5f, 4}, false);
    for (float side : {-2.0f, 2.0f}) {
      GameObject* sensor = GameObject::Create("Sensor", car->transform());
      sensor->transform()->SetLocalPosition({side, 0, 0});
      AddBox(sensor, {0, 0, 0}, {2.5f, 1, 4}, true);
    }
    GameObject* nearPass = GameObject::Create("ScoreTrigger", car->transform());
    AddBox(nearPass, {0, 0, 0}, {4, 2, 6}, true);
    bodies.push_back(body);
  }
  return bodies;
}

void BM_PhysicsStep(benchmark::State& state) {
  char pattern[] = "/tmp/ht-bench-XXXXXX";
  if (!mkdtemp(pattern)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  Log::SetStderrLevel(LogLevel::Error);
  {
    EngineConfig config;
    config.dataDir = pattern;
    config.fixedFrameTime = kStep;
    config.writeLogFile = false;
    Engine engine(std::move(config));
    const std::vector<Rigidbody*> bodies = MakeRoad(static_cast<int>(state.range(0)));
    PhysicsWorld& physics = PhysicsWorld::Get();
    physics.PhysicsStep(kStep);  // binds every collider before timing starts
    for (auto _ : state) {
      // Each car holds its speed against its drag, as the traffic's drive force does.
      for (Rigidbody* b : bodies) b->AddForce({0, 0, b->mass() * kDrag * kCruise});
      physics.PhysicsStep(kStep);
    }
    state.counters["bodies"] = static_cast<double>(bodies.size());
  }
  std::filesystem::remove_all(pattern);
}

BENCHMARK(BM_PhysicsStep)
    ->Arg(50)
    ->Arg(300)
    ->Arg(1000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
