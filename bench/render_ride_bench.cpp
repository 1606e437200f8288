// Frame time of a ride-like scene drawn by the GL renderer at 1280 x 720: 1.5 km of four-lane
// road, 200 vehicles of six shapes driving in the lanes, trees and lamp posts every 20 m on both
// sides, the player's bike with the camera 14 m behind it, and interface panels on top.
//
// Each benchmark run draws 300 whole engine frames (after a warm-up) at one quality level and
// reports the median and 99th-percentile frame time and the draw calls per frame. Without a
// DISPLAY it starts Xvfb (software GL through Mesa's llvmpipe). HT_BENCH_SCREENSHOT=file.png
// saves the last frame of each run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "../tests/engine/render/virtual_display.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_service.h"
#include "engine/render/road_mesh.h"
#include "engine/window/window_service.h"

namespace {

using namespace engine;

// Drawn at the end of SetUp, outside the timed loop, so first-use costs stay out of the figures.
constexpr int kWarmUpFrames = 30;
// Both the iteration count given at registration and the space reserved for samples, so a run
// never grows its list while timing.
constexpr int kMeasuredFrames = 300;
// The ground is laid over this length and Drive wraps at it. It is a whole number of segments: 15
// of 100 m.
constexpr float kRoadLength = 1500.0f;
constexpr float kSegment = 100.0f;
// Lane centres across the road, 3.5 m apart and symmetric about x = 0.
const float kLanes[4] = {-5.25f, -1.75f, 1.75f, 5.25f};

// Drives its object along +z at a fixed speed.
class Drive : public Component {
 public:
  float speed = 20.0f;
  void Update() override {
    Vector3 p = transform()->position();
    p.z += speed * Time::deltaTime();
    // Subtracting the length keeps the overshoot: 1500.3 becomes 0.3. One subtraction is enough
    // because a step is tiny beside the road, 0.5 m at 30 m/s and 60 frames a second.
    if (p.z > kRoadLength) p.z -= kRoadLength;
    transform()->SetPosition(p);
  }
};

// Keeps the camera a fixed distance behind the bike along the road, as the ride camera does.
class FollowBehind : public Component {
 public:
  // Not owned, and must be set before the first LateUpdate, which dereferences it. BuildRide sets
  // it as it adds the component.
  Transform* target = nullptr;
  // Only z is rewritten, so the height and tilt given in BuildRide stay. The bike starts at z = 20
  // and the camera at 6, already the 14 m apart that this keeps.
  void LateUpdate() override {
    Vector3 p = transform()->position();
    p.z = target->position().z - 14.0f;
    transform()->SetPosition(p);
  }
};

Color Rgb(float r, float g, float b) { return {r, g, b, 1.0f}; }

// The six traffic shapes: each one mesh whose first part is the paint (white, so the tint shows)
// and whose second part keeps its colours (glass, tyres, lamps).
std::vector<std::shared_ptr<Mesh>> VehicleShapes() {
  const Color paint = Rgb(1, 1, 1), glass = Rgb(0.15f, 0.18f, 0.22f), tyre = Rgb(0.08f, 0.08f, 0.08f),
              rim = Rgb(0.7f, 0.7f, 0.72f), lamp = Rgb(1.0f, 0.9f, 0.6f), tail = Rgb(0.8f, 0.05f, 0.05f);
  struct Shape {
    Vector3 body;   // width, height, length of the lower body
    Vector3 cabin;  // size of the glass house on top
    float cabinZ;   // its offset along the length
    // Wheel radius. The height of the body's underside and the place of the axles are derived from
    // it too.
    float wheel;
  };
  const Shape shapes[] = {
      {{1.8f, 0.7f, 4.2f}, {1.6f, 0.6f, 2.2f}, -0.2f, 0.33f},   // car
      {{1.9f, 0.9f, 4.6f}, {1.8f, 0.7f, 2.8f}, -0.3f, 0.38f},   // SUV
      {{2.0f, 1.7f, 5.0f}, {1.9f, 0.5f, 1.2f}, 1.7f, 0.36f},    // van
      {{2.4f, 2.6f, 9.0f}, {2.3f, 1.0f, 1.8f}, 3.4f, 0.5f},     // truck
      {{2.5f, 2.2f, 11.0f}, {2.45f, 0.8f, 10.4f}, 0.0f, 0.5f},  // bus
      {{1.9f, 0.8f, 5.2f}, {1.8f, 0.7f, 1.8f}, 0.6f, 0.38f},    // pickup
  };
  std::vector<std::shared_ptr<Mesh>> meshes;
  for (const Shape& s : shapes) {
    MeshBuilder b;
    // The body's underside sits at 0.8 of the wheel radius, so the wheels reach up into the body.
    // For the car that is 0.264 m: the body's centre is then at 0.614 and the cabin stands on its
    // top at 0.964.
    const float floor = s.wheel * 0.8f;
    b.AddBox(s.body, Place({0, floor + s.body.y * 0.5f, 0}), paint);
    // What is added from here on belongs to the second part. BuildRide lists two materials in this
    // same order, so a box added on the wrong side of this call would take the wrong one.
    b.NextSubMesh();
    b.AddBox(s.cabin, Place({0, floor + s.body.y + s.cabin.y * 0.5f, s.cabinZ}), glass);
    // Distance of each axle from the middle, set in from the ends by 1.6 wheel radii: for the car
    // 2.1 - 0.528 = 1.572 m.
    const float axle = s.body.z * 0.5f - s.wheel * 1.6f;
    for (const float z : {-axle, axle}) {
      for (const float x : {-s.body.x * 0.5f, s.body.x * 0.5f}) {
        b.AddWheel(s.wheel, 0.28f, Place({x, s.wheel, z}), tyre, rim, 12);
      }
    }
    // Vehicles drive along +z, so the lamps go on the +z face and the tail lights on the other.
    // Each box is centred on the face, which leaves half its depth, 2.5 cm, showing.
    for (const float x : {-s.body.x * 0.35f, s.body.x * 0.35f}) {
      b.AddBox({0.3f, 0.15f, 0.05f}, Place({x, floor + s.body.y * 0.7f, s.body.z * 0.5f}), lamp);
      b.AddBox({0.3f, 0.15f, 0.05f}, Place({x, floor + s.body.y * 0.7f, -s.body.z * 0.5f}), tail);
    }
    meshes.push_back(b.Build());
  }
  return meshes;
}

// Trunk and crown stay in one part, coloured by the mesh itself, so a tree needs a single
// material.
std::shared_ptr<Mesh> Tree() {
  MeshBuilder b;
  b.AddCylinder(0.18f, 2.4f, 8, Place({0, 1.2f, 0}), Rgb(0.4f, 0.26f, 0.13f));
  b.AddSphere(1.4f, 5, 8, Place({0, 3.3f, 0}, {}, {1.0f, 1.2f, 1.0f}), Rgb(0.18f, 0.45f, 0.16f));
  return b.Build();
}

// The arm runs from the post towards +x, from 0 to 1.6 m, with the lamp head near its end. The
// head is a second part so that it alone can have the glowing material.
std::shared_ptr<Mesh> LampPost() {
  MeshBuilder b;
  b.AddCylinder(0.09f, 7.0f, 8, Place({0, 3.5f, 0}), Rgb(0.35f, 0.36f, 0.38f));
  b.AddBox({1.6f, 0.1f, 0.1f}, Place({0.8f, 6.95f, 0}), Rgb(0.35f, 0.36f, 0.38f));
  b.NextSubMesh().AddBox({0.5f, 0.12f, 0.25f}, Place({1.5f, 6.85f, 0}), Rgb(1, 1, 1));
  return b.Build();
}

// Faces +z, the way Drive moves it. Each wheel's centre is at the height of its radius, 0.32 m, so
// the tyres touch the road at y = 0.
std::shared_ptr<Mesh> BikeAndRider() {
  MeshBuilder b;
  const Color frame = Rgb(0.85f, 0.1f, 0.1f), dark = Rgb(0.1f, 0.1f, 0.12f), suit = Rgb(0.15f, 0.2f, 0.5f);
  b.AddWheel(0.32f, 0.14f, Place({0, 0.32f, 0.75f}), dark, Rgb(0.7f, 0.7f, 0.7f), 14);
  b.AddWheel(0.32f, 0.16f, Place({0, 0.32f, -0.7f}), dark, Rgb(0.7f, 0.7f, 0.7f), 14);
  b.AddBox({0.3f, 0.35f, 1.2f}, Place({0, 0.7f, 0}), frame);
  b.AddBox({0.34f, 0.12f, 0.6f}, Place({0, 0.93f, -0.25f}), dark);
  b.AddBox({0.4f, 0.6f, 0.3f}, Place({0, 1.3f, -0.2f}, {20, 0, 0}), suit);
  b.AddSphere(0.15f, 5, 8, Place({0, 1.72f, -0.05f}), Rgb(0.9f, 0.9f, 0.9f));
  return b.Build();
}

// Makes a new material on each call. BuildRide relies on this: it turns the tint off on one of
// them and the other must keep it.
std::shared_ptr<Material> VertexPainted() { return std::make_shared<Material>(); }

// Fills the scene of the running engine, so the engine must exist before the call. Meshes and
// materials are made once and shared by the objects that use them; what differs between vehicles
// (place, paint, speed) is set on the object.
void BuildRide() {
  RenderSettings& settings = RenderService::Get().settings;
  settings.fog = true;
  settings.fogColor = Rgb(0.74f, 0.8f, 0.86f);
  settings.fogStartDistance = 120.0f;
  settings.fogEndDistance = 600.0f;
  settings.ambientLight = Rgb(0.42f, 0.44f, 0.5f);

  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({50.0f, 30.0f, 0.0f});
  sun->AddComponent<Light>()->color = Rgb(1.0f, 0.96f, 0.88f);

  auto painted = VertexPainted();
  auto fixedColours = VertexPainted();
  // The vehicles' glass, tyres and lamps use this one, so the paint colour set on a renderer does
  // not reach them.
  fixedColours->tinted = false;
  auto road = BuildRoadSegment({.length = kSegment});
  // The plane is centred half a segment ahead, so like its segment it covers z to z + 100. It lies
  // 2 cm low, below the road surface level, to keep the two from fighting over the same depth.
  auto grass =
      MeshBuilder().AddPlane({60.0f, kSegment}, Place({0, -0.02f, kSegment * 0.5f}), Rgb(0.3f, 0.5f, 0.22f)).Build();
  for (float z = 0.0f; z < kRoadLength; z += kSegment) {
    GameObject* segment = GameObject::Create("Road");
    segment->transform()->SetPosition({0, 0, z});
    auto* r = segment->AddComponent<MeshRenderer>();
    r->mesh = road;
    r->SetMaterial(painted);
    // A field is 60 m wide, so at 38.5 it spans 8.5 to 68.5 m from the middle of the road.
    for (const float side : {-38.5f, 38.5f}) {
      GameObject* field = GameObject::Create("Grass");
      field->transform()->SetPosition({side, 0, z});
      auto* g = field->AddComponent<MeshRenderer>();
      g->mesh = grass;
      g->SetMaterial(painted);
    }
  }

  auto tree = Tree(), lamp = LampPost();
  auto bulb = std::make_shared<Material>();
  bulb->emissionColor = Rgb(0.9f, 0.85f, 0.6f);
  for (float z = 10.0f; z < kRoadLength; z += 20.0f) {
    // Rows alternate: z = 10 gives 0, a tree; 30 gives 1, a lamp; 50 gives 2, a tree again. Each
    // kind therefore comes every 40 m.
    const bool isTree = static_cast<int>(z / 20.0f) % 2 == 0;
    for (const float side : {-1.0f, 1.0f}) {
      GameObject* prop = GameObject::Create(isTree ? "Tree" : "Lamp");
      prop->transform()->SetPosition({side * (isTree ? 12.0f : 9.2f), 0, z});
      // The post's arm points to +x, which is over the road only from the left side; on the right
      // it has to be turned round.
      if (!isTree && side > 0) prop->transform()->SetEulerAngles({0, 180, 0});
      auto* r = prop->AddComponent<MeshRenderer>();
      r->mesh = isTree ? tree : lamp;
      // One material for each part of the mesh, in the order the parts were built: one for the
      // tree, post and glowing head for the lamp.
      r->materials = isTree ? std::vector<std::shared_ptr<Material>>{painted}
                            : std::vector<std::shared_ptr<Material>>{painted, bulb};
    }
  }

  const auto shapes = VehicleShapes();
  const Color paints[] = {Rgb(0.8f, 0.1f, 0.1f),    Rgb(0.1f, 0.3f, 0.8f),  Rgb(0.9f, 0.9f, 0.9f),
                          Rgb(0.15f, 0.15f, 0.15f), Rgb(0.9f, 0.75f, 0.1f), Rgb(0.2f, 0.6f, 0.3f)};
  for (int i = 0; i < 200; ++i) {
    GameObject* car = GameObject::Create("Traffic Car");
    // Neighbours in a lane are four indices apart, 28.8 m. The last vehicle starts at 30 + 199 *
    // 7.2 = 1462.8, still short of the wrap at 1500.
    car->transform()->SetPosition({kLanes[i % 4], 0, 30.0f + static_cast<float>(i) * 7.2f});
    auto* r = car->AddComponent<MeshRenderer>();
    // Neither 7 nor the 5 used for the paint shares a factor with 6, so both run through all six
    // entries: i = 0 to 5 picks shapes 0, 1, 2, 3, 4, 5 and paints 0, 5, 4, 3, 2, 1.
    r->mesh = shapes[static_cast<size_t>(i * 7 % 6)];
    r->materials = {painted, fixedColours};
    r->color = paints[static_cast<size_t>(i * 5 % 6)];
    r->castsContactShadow = true;
    // Speed depends on the lane alone (14, 17, 20 or 23 m/s), so vehicles in one lane keep their
    // gaps and never run into each other.
    car->AddComponent<Drive>()->speed = 14.0f + static_cast<float>(i % 4) * 3.0f;
  }

  GameObject* bike = GameObject::Create("Player");
  // Rides on the line between the two middle lanes, faster than all the traffic. In the 330 frames
  // of a run it covers about 165 m, so it stays far from the wrap and the camera never jumps.
  bike->transform()->SetPosition({0, 0, 20});
  auto* bikeRenderer = bike->AddComponent<MeshRenderer>();
  bikeRenderer->mesh = BikeAndRider();
  bikeRenderer->SetMaterial(painted);
  bikeRenderer->castsContactShadow = true;
  bike->AddComponent<Drive>()->speed = 30.0f;

  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->tag = Camera::kMainCameraTag;
  cameraObject->transform()->SetPosition({0, 3.2f, 6});
  cameraObject->transform()->SetEulerAngles({8, 0, 0});
  auto* camera = cameraObject->AddComponent<Camera>();
  // Beyond the fog's end at 600 m, so objects have faded out before they are clipped. The sky's
  // lower colour matches the fog, which hides the edge.
  camera->farClipPlane = 700.0f;
  camera->skyBottomColor = settings.fogColor;
  cameraObject->AddComponent<FollowBehind>()->target = bike->transform();

  // The interface: a speed panel, two pedal buttons and a top bar, as the ride's HUD has.
  RenderService::Get().AddDrawPass(0, [](Draw2D& d) {
    // Each rectangle is a corner and a size, laid out for a 1280 x 720 window; the bar, for one,
    // ends at 670 + 50 = 720. A corner radius of 50 makes the 100-wide buttons round.
    d.FillRect({{20, 20}, {220, 90}}, {0, 0, 0, 0.45f}, 14);
    d.FillRect({{1040, 20}, {100, 100}}, {1, 1, 1, 0.3f}, 50);
    d.FillRect({{1160, 20}, {100, 100}}, {1, 1, 1, 0.3f}, 50);
    d.FillRect({{0, 670}, {1280, 50}}, {0, 0, 0, 0.35f});
  });
}

// Gives every quality level a window, engine and scene of its own, so nothing carries over from
// one level to the next.
class RideScene : public benchmark::Fixture {
 public:
  void SetUp(benchmark::State& state) override {
    if (!render_test::VirtualDisplay::Shared().available()) {
      state.SkipWithError(render_test::VirtualDisplay::Shared().problem().c_str());
      return;
    }
    Log::SetStderrLevel(LogLevel::Error);
    window_ = Window::Create({.title = "render benchmark", .width = 1280, .height = 720, .vsync = false});
    if (!window_) {
      state.SkipWithError("no GL window could be opened");
      return;
    }
    char pattern[] = "/tmp/ht-render-bench-XXXXXX";
    // mkdtemp fills in the name in place. If it fails the path stays empty, and TearDown then
    // removes nothing.
    dataDir_ = mkdtemp(pattern) ? pattern : "";
    EngineConfig config;
    config.dataDir = dataDir_;
    // The scene advances by the same step however long a frame takes to draw, so slow and fast
    // levels draw the same motion.
    config.fixedFrameTime = 1.0 / 60.0;
    config.writeLogFile = false;
    engine_ = std::make_unique<Engine>(std::move(config));
    if (!WindowService::Install(*engine_, window_)) {
      state.SkipWithError("the GL renderer did not start");
      return;
    }
    QualitySettings::SetQualityLevel(static_cast<int>(state.range(0)));
    BuildRide();
    for (int i = 0; i < kWarmUpFrames; ++i) engine_->Frame();
  }

  // The engine goes while the fixture still holds the window it draws in, and the folder last,
  // after the engine that was given it.
  void TearDown(benchmark::State&) override {
    engine_.reset();
    window_.reset();
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_);
  }

 protected:
  std::shared_ptr<Window> window_;
  std::unique_ptr<Engine> engine_;
  std::filesystem::path dataDir_;
};

// Keeps its own time for every frame, because the percentiles and the longest frame cannot be had
// from the library's total for the loop.
BENCHMARK_DEFINE_F(RideScene, Frame)(benchmark::State& state) {
  std::vector<double> ms;
  ms.reserve(kMeasuredFrames);
  double drawCalls = 0, batches = 0, triangles = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine_->Frame();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    // Read straight after the frame they describe and outside its timed span; the sums become
    // averages per frame below.
    const RenderStats& stats = RenderService::Get().stats();
    drawCalls += stats.drawCalls;
    batches += stats.batches;
    triangles += stats.triangles;
  }
  // The request comes after the loop and takes one more frame, so saving the picture is in none of
  // the samples.
  if (const char* shot = std::getenv("HT_BENCH_SCREENSHOT")) {
    RenderService::Get().RequestScreenshot(shot);
    engine_->Frame();
  }
  std::sort(ms.begin(), ms.end());
  // Needs the samples sorted. With 300 of them 0.5 picks index 150 and 0.99 index 297; the bound
  // keeps a q of 1 inside the list.
  const auto at = [&](double q) {
    return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))];
  };
  const double frames = static_cast<double>(ms.size());
  state.counters["median_ms"] = at(0.5);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = ms.back();
  state.counters["draw_calls"] = drawCalls / frames;
  state.counters["batches"] = batches / frames;
  state.counters["triangles"] = triangles / frames;
  state.counters["anti_aliasing"] = QualitySettings::antiAliasing();
}

// DenseRange includes both ends, hence the - 1. The fixed iteration count stops the library
// choosing its own, and real time is asked for because drawing may go on outside the calling
// thread.
BENCHMARK_REGISTER_F(RideScene, Frame)
    ->ArgName("quality")
    ->DenseRange(0, QualitySettings::kLevelCount - 1)
    ->Iterations(kMeasuredFrames)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
