/*
 * Builds the road segments of a level from its theme and links them into one cycle. Meshes that
 * are the same in each segment are made once, while scenery is generated per segment into a single
 * mesh from a repeatable number stream. Geometry is laid out in segment coordinates, with z
 * running from 0 to the segment length, so it travels with its segment when that moves.
 * Checkpoints get their list of segments in a second pass, because the list must hold the whole
 * set. Fixed distances here, such as checkpoint, placed traffic and lamp spacing, depend on the
 * constants in the header.
 */
#include "content/road_segments.h"

#include <cstdint>
#include <memory>
#include <string>

#include "content/solid.h"
#include "content/traffic_vehicles.h"
#include "engine/physics/box_collider.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/road_mesh.h"
#include "ride/next_trigger.h"
#include "traffic/light_flasher.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Place;
using engine::Transform;
using engine::Vector3;

// Scenery is scattered the same way on every run without touching the game's random stream.
class Scatter {
 public:
  // Multiplying spreads neighbouring seeds far apart, so segments with close seeds do not start
  // with similar draws. Unsigned arithmetic wraps on overflow, which the generator relies on.
  explicit Scatter(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
  // Each call advances the one shared stream, so adding or removing a draw changes the props that
  // are placed after it in the same segment.
  float Range(float lo, float hi) {
    state_ = state_ * 1664525u + 1013904223u;
    // The low bits of such a generator repeat quickly, so the top 24 are used, and these also fit
    // a float exactly. If they hold a quarter of 2^24, Range(4, 8) gives 5.
    return lo + (hi - lo) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
  }
  // Costs one draw, like a direct call to Range; -1 is the left of the road and 1 the right.
  float Side() { return Range(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f; }

 private:
  std::uint32_t state_;
};

// ---- Props, each added to the segment's scenery mesh at a point on the ground ----

void Tree(MeshBuilder& m, const Vector3& at, float size) {
  // Cylinders are placed by their centre, so half the height as y puts the foot on the ground.
  m.AddCylinder(0.22f * size, 2.4f * size, 7, Place(at + Vector3(0.0f, 1.2f * size, 0.0f)), Color(0.42f, 0.28f, 0.16f, 1.0f));
  m.AddSphere(1.6f * size, 5, 8, Place(at + Vector3(0.0f, 3.4f * size, 0.0f)), Color(0.20f, 0.45f, 0.18f, 1.0f));
}

void Pine(MeshBuilder& m, const Vector3& at, float size) {
  m.AddCylinder(0.18f * size, 1.6f * size, 6, Place(at + Vector3(0.0f, 0.8f * size, 0.0f)), Color(0.38f, 0.25f, 0.15f, 1.0f));
  // Tier centres are 1.1 apart but each tier is 1.2 high, so neighbours overlap by 0.1 (times
  // size) and leave no gap. The width factor falls 1.5, 1.1, 0.7; a fifth tier would bring it
  // below zero.
  for (int i = 0; i < 3; ++i) {
    const float y = (1.8f + 1.1f * static_cast<float>(i)) * size;
    m.AddCylinder((1.5f - 0.4f * static_cast<float>(i)) * size, 1.2f * size, 8, Place(at + Vector3(0.0f, y, 0.0f)),
                  Color(0.12f, 0.36f, 0.20f, 1.0f));
  }
}

void House(MeshBuilder& m, const Vector3& at, float w, float d, const Color& wall) {
  const float h = 3.2f;
  m.AddBox({w, h, d}, Place(at + Vector3(0.0f, h * 0.5f, 0.0f)), wall);
  // A pitched roof: a box turned 45 degrees about the ridge.
  const float side = w * 0.72f;
  // The turn is about z, so the ridge runs along the road, and the extra 0.4 of length lets the
  // roof overhang each gable by 0.2.
  m.AddBox({side, side, d + 0.4f}, Place(at + Vector3(0.0f, h, 0.0f), {0.0f, 0.0f, 45.0f}, {1.0f, 0.55f, 1.0f}),
           Color(0.55f, 0.18f, 0.12f, 1.0f));
}

// A block with rows of windows on the face towards the road (x = 0); lit after dark.
void Tower(MeshBuilder& m, const Vector3& at, float w, float d, float h, const Color& wall, bool lit) {
  m.AddBox({w, h, d}, Place(at + Vector3(0.0f, h * 0.5f, 0.0f)), wall);
  // The strip is 0.1 thick and centred 0.05 outside the wall, so it rests on the surface instead
  // of sharing its plane. With at.x = 23.85 and w = 12 the wall is at 17.85 and the strip centre
  // at 17.8.
  const float face = at.x > 0.0f ? at.x - w * 0.5f - 0.05f : at.x + w * 0.5f + 0.05f;
  const Color glass = lit ? Color(1.0f, 0.86f, 0.45f, 1.0f) : Color(0.35f, 0.45f, 0.55f, 1.0f);
  // One strip stands for a storey's windows. Stopping 1.5 below the top keeps the 1.4 high strip
  // under the roof edge: h = 14 gives rows at 3, 6.5 and 10, h = 6 just one at 3.
  for (float y = 3.0f; y < h - 1.5f; y += 3.5f) {
    m.AddBox({0.1f, 1.4f, d * 0.8f}, Place({face, at.y + y, at.z}), glass);
  }
}

void Cactus(MeshBuilder& m, const Vector3& at, float size) {
  const Color green{0.30f, 0.48f, 0.24f, 1.0f};
  m.AddCylinder(0.35f * size, 4.0f * size, 8, Place(at + Vector3(0.0f, 2.0f * size, 0.0f)), green);
  m.AddCylinder(0.25f * size, 1.6f * size, 8, Place(at + Vector3(0.8f * size, 2.6f * size, 0.0f)), green);
  // The link between trunk and arm: it spans x from 0.05 to 0.85 (times size), so it reaches into
  // both.
  m.AddBox({0.8f * size, 0.4f * size, 0.4f * size}, Place(at + Vector3(0.45f * size, 1.9f * size, 0.0f)), green);
}

void Billboard(MeshBuilder& m, const Vector3& at, const Color& face) {
  m.AddBox({0.3f, 6.0f, 0.3f}, Place(at + Vector3(0.0f, 3.0f, 0.0f)), Color(0.4f, 0.4f, 0.42f, 1.0f));
  // The panel starts at 5.45, below the top of the 6 unit post, so the two join.
  m.AddBox({0.3f, 3.5f, 9.0f}, Place(at + Vector3(0.0f, 7.2f, 0.0f), {0.0f, 15.0f, 0.0f}), face);
}

void Crane(MeshBuilder& m, const Vector3& at) {
  const Color yellow{0.90f, 0.68f, 0.12f, 1.0f};
  m.AddBox({1.2f, 30.0f, 1.2f}, Place(at + Vector3(0.0f, 15.0f, 0.0f)), yellow);
  // The jib is shifted 6 towards the road, leaving 16 units on that side of the mast and 4 behind.
  // For a mast at x = 43.85 the tip is at 27.85, well outside the rail.
  m.AddBox({20.0f, 1.0f, 1.0f}, Place(at + Vector3(at.x > 0.0f ? -6.0f : 6.0f, 30.0f, 0.0f)), yellow);
}

// ---- Meshes shared by every segment of a level ----

struct Kit {
  std::shared_ptr<engine::Mesh> road, verge, rail, beacon, patrol;
};

// Meshes start at z = 0 and reach to L, hence the centres at L / 2. Whatever depends on the
// segment index or draws random numbers must stay out of here, since the result is used for all of
// them.
Kit MakeKit(const LevelTheme& theme) {
  const float L = theme.segmentLength;
  Kit kit;
  engine::RoadSegmentOptions options;
  options.length = L;
  options.lanes = kLanes;
  options.laneWidth = kLaneWidth;
  options.shoulderWidth = kShoulderWidth;
  options.asphalt = theme.asphalt;
  options.shoulder = theme.shoulder;
  kit.road = engine::BuildRoadSegment(options);

  MeshBuilder verge;
  // Each plane is 300 wide and centred 150 beyond the rail, so its inner edge lies on the rail
  // line. It sits slightly below zero to keep it from flickering against surfaces at ground level.
  for (float side : {-1.0f, 1.0f}) verge.AddPlane({300.0f, L}, Place({side * (kRailX + 150.0f), -0.02f, L * 0.5f}), theme.land);
  kit.verge = verge.Build();

  MeshBuilder rail;
  const Color steel{0.70f, 0.72f, 0.75f, 1.0f};
  rail.AddBox({0.08f, 0.3f, L}, Place({0.0f, 0.65f, L * 0.5f}), steel);
  // Posts start 1.5 in and repeat every 4.5, which divides the 198 unit stretch 44 times, so the
  // spacing carries on across a joint between segments.
  for (float z = 1.5f; z < L; z += 4.5f) rail.AddBox({0.12f, 0.7f, 0.12f}, Place({0.0f, 0.35f, z}), Color(0.45f, 0.46f, 0.48f, 1.0f));
  kit.rail = rail.Build();

  MeshBuilder beacon;
  beacon.AddCylinder(0.08f, 1.0f, 6, Place({0.0f, 0.5f, 0.0f}), Color(0.3f, 0.3f, 0.3f, 1.0f));
  beacon.AddSphere(0.22f, 4, 8, Place({0.0f, 1.15f, 0.0f}), Color(1.0f, 0.62f, 0.1f, 1.0f));
  kit.beacon = beacon.Build();

  MeshBuilder patrol;
  patrol.AddBox({1.9f, 0.8f, 4.8f}, Place({0.0f, 0.7f, 0.0f}), Color(0.95f, 0.95f, 0.97f, 1.0f));
  // Slightly wider than the body (1.92 against 1.9), so the band shows on its sides instead of
  // lying in the same plane.
  patrol.AddBox({1.92f, 0.25f, 2.0f}, Place({0.0f, 0.8f, 0.0f}), Color(0.1f, 0.2f, 0.55f, 1.0f));
  patrol.AddBox({1.6f, 0.6f, 2.4f}, Place({0.0f, 1.4f, -0.3f}), Color(0.16f, 0.2f, 0.26f, 1.0f));
  // The two roof lamps are only coloured boxes; PatrolCar puts the real lights just above them at
  // the same x and z, so move both together.
  patrol.AddBox({0.5f, 0.18f, 0.3f}, Place({-0.3f, 1.8f, -0.2f}), Color(1.0f, 0.1f, 0.1f, 1.0f));
  patrol.AddBox({0.5f, 0.18f, 0.3f}, Place({0.3f, 1.8f, -0.2f}), Color(0.1f, 0.3f, 1.0f, 1.0f));
  for (float x : {-0.85f, 0.85f}) {
    for (float z : {-1.5f, 1.5f}) {
      patrol.AddWheel(0.36f, 0.28f, Place({x, 0.36f, z}), Color(0.07f, 0.07f, 0.08f, 1.0f), Color(0.6f, 0.6f, 0.6f, 1.0f));
    }
  }
  kit.patrol = patrol.Build();
  return kit;
}

// Posts and lamps close to the road: what the eye reads speed from, in every scenery.
void RoadsideMarks(MeshBuilder& m, Transform* segment, const LevelTheme& theme) {
  // Marks go into the caller's mesh, while lamp lights become children of the segment and so move
  // along with it.
  const float L = theme.segmentLength;
  for (float z = 5.0f; z < L; z += 33.0f) {
    for (float side : {-1.0f, 1.0f}) {
      const float x = side * (kRailX + 0.6f);
      m.AddBox({0.18f, 1.0f, 0.18f}, Place({x, 0.5f, z}), Color(0.95f, 0.95f, 0.95f, 1.0f));
      m.AddBox({0.19f, 0.18f, 0.19f}, Place({x, 0.85f, z}), Color(0.1f, 0.1f, 0.1f, 1.0f));
    }
  }
  const Color pole{0.5f, 0.52f, 0.55f, 1.0f};
  int i = 0;
  // The side alternates with i, which restarts in each segment, so the first lamp is on the left.
  // The step is in the loop header, so the daytime continue below still advances it.
  for (float z = 20.0f; z < L; z += 66.0f, ++i) {
    const float side = i % 2 == 0 ? -1.0f : 1.0f;
    const float x = side * (kRailX + 1.2f);
    m.AddCylinder(0.09f, 7.0f, 8, Place({x, 3.5f, z}), pole);
    // The arm reaches back over the rail: the pole is at 12.05 from the centre line and the lamp
    // head at 10.6, against 10.85 for the rail.
    m.AddBox({1.6f, 0.12f, 0.2f}, Place({x - side * 0.8f, 7.0f, z}), pole);
    m.AddBox({0.5f, 0.1f, 0.3f}, Place({x - side * 1.45f, 6.9f, z}), Color(1.0f, 0.95f, 0.75f, 1.0f));
    if (!theme.night) continue;
    // The light hangs 0.4 below the lamp head, so the head itself is lit from underneath.
    GameObject* glow = GameObject::Create("LampLight", segment);
    glow->transform()->SetLocalPosition({x - side * 1.45f, 6.5f, z});
    auto* light = glow->AddComponent<engine::Light>();
    light->type = engine::LightType::Point;
    light->color = Color(1.0f, 0.82f, 0.55f, 1.0f);
    light->intensity = 1.4f;
    light->range = 16.0f;
  }
}

void AddScenery(MeshBuilder& m, Scenery kind, bool night, float L, Scatter& r) {
  // The base line for props, 3 units beyond the rail (x = 13.85). Offsets below mostly give a
  // prop's centre, so a wide prop reaches closer to the road than its offset suggests.
  const float nearX = kRailX + 3.0f;
  // There is no default, so a Scenery value without a case leaves only the roadside marks.
  switch (kind) {
    case Scenery::Forest:
      for (float z = 0.0f; z < L; z += r.Range(4.0f, 9.0f)) {
        const Vector3 at{r.Side() * r.Range(nearX, nearX + 45.0f), 0.0f, z};
        // About two in five are pines, the rest round-crowned trees.
        r.Range(0.0f, 1.0f) < 0.4f ? Pine(m, at, r.Range(0.9f, 1.6f)) : Tree(m, at, r.Range(0.8f, 1.4f));
      }
      break;
    case Scenery::Fields:
      for (float z = 0.0f; z < L; z += 6.0f) {
        for (float side : {-1.0f, 1.0f}) m.AddBox({0.14f, 1.1f, 0.14f}, Place({side * nearX, 0.55f, z}), Color(0.5f, 0.36f, 0.2f, 1.0f));
      }
      for (float side : {-1.0f, 1.0f}) {
        m.AddBox({0.06f, 0.1f, L}, Place({side * nearX, 0.9f, L * 0.5f}), Color(0.5f, 0.36f, 0.2f, 1.0f));
      }
      for (float z = 0.0f; z < L; z += r.Range(8.0f, 20.0f)) {
        // Turned 90 degrees about z, the bale lies on its side with its axis across the road.
        m.AddCylinder(0.9f, 1.2f, 10, Place({r.Side() * r.Range(nearX + 4.0f, nearX + 60.0f), 0.9f, z}, {0.0f, 0.0f, 90.0f}),
                      Color(0.86f, 0.74f, 0.36f, 1.0f));
      }
      for (float z = 90.0f; z < L; z += 230.0f) House(m, {r.Side() * (nearX + 30.0f), 0.0f, z}, 10.0f, 16.0f, Color(0.62f, 0.16f, 0.12f, 1.0f));
      break;
    case Scenery::Village:
      for (float z = 8.0f; z < L; z += r.Range(16.0f, 30.0f)) {
        const float side = r.Side();
        House(m, {side * r.Range(nearX + 4.0f, nearX + 14.0f), 0.0f, z}, r.Range(6.0f, 9.0f), r.Range(7.0f, 11.0f),
              Color(r.Range(0.8f, 0.95f), r.Range(0.75f, 0.88f), r.Range(0.6f, 0.75f), 1.0f));
        // The tree goes on the side opposite the house, so the two cannot collide.
        Tree(m, {-side * r.Range(nearX, nearX + 20.0f), 0.0f, z + 8.0f}, r.Range(0.8f, 1.2f));
      }
      break;
    case Scenery::Dunes:
      for (float z = 0.0f; z < L; z += r.Range(25.0f, 50.0f)) {
        const float s = r.Range(8.0f, 20.0f);
        // The unit sphere is stretched to a wide, low mound, and its centre is sunk by 0.15 s so
        // that the edge meets the ground at a slope.
        m.AddSphere(1.0f, 5, 10, Place({r.Side() * r.Range(nearX + 20.0f, nearX + 110.0f), -s * 0.15f, z}, engine::Vec3::zero, {s * 2.0f, s * 0.35f, s}),
                    Color(0.90f, 0.74f, 0.50f, 1.0f));
      }
      for (float z = 0.0f; z < L; z += r.Range(10.0f, 24.0f)) Cactus(m, {r.Side() * r.Range(nearX, nearX + 25.0f), 0.0f, z}, r.Range(0.7f, 1.3f));
      break;
    case Scenery::Canyon:
      for (float z = 0.0f; z < L; z += 12.0f) {
        for (float side : {-1.0f, 1.0f}) {
          const float h = r.Range(8.0f, 22.0f);
          // Blocks are 12.5 long but 12 apart, so neighbours overlap by 0.5 and close the wall.
          // The inner face varies from 0 to 6 beyond nearX, which makes it ragged.
          m.AddBox({12.0f, h, 12.5f}, Place({side * (nearX + r.Range(6.0f, 12.0f)), h * 0.5f, z + 6.0f}),
                   Color(r.Range(0.62f, 0.72f), r.Range(0.36f, 0.42f), 0.24f, 1.0f));
        }
      }
      break;
    case Scenery::Outpost:
      for (float z = 10.0f; z < L; z += 30.0f) {
        m.AddCylinder(0.15f, 8.0f, 6, Place({-(nearX + 2.0f), 4.0f, z}), Color(0.42f, 0.3f, 0.2f, 1.0f));
        m.AddBox({2.4f, 0.12f, 0.12f}, Place({-(nearX + 2.0f), 7.6f, z}), Color(0.42f, 0.3f, 0.2f, 1.0f));
      }
      for (float z = 60.0f; z < L; z += 120.0f) Billboard(m, {nearX + 6.0f, 0.0f, z}, Color(r.Range(0.3f, 1.0f), 0.3f, r.Range(0.2f, 0.8f), 1.0f));
      // The canopy stands at a fixed z of 400, spanning 393 to 407, so the segment must be longer
      // than that to hold it.
      m.AddBox({18.0f, 0.4f, 14.0f}, Place({nearX + 20.0f, 5.0f, 400.0f}), Color(0.85f, 0.15f, 0.1f, 1.0f));
      for (float z : {394.0f, 406.0f}) m.AddBox({0.5f, 5.0f, 0.5f}, Place({nearX + 16.0f, 2.5f, z}), Color(0.8f, 0.8f, 0.8f, 1.0f));
      for (float z = 0.0f; z < L; z += r.Range(14.0f, 30.0f)) Cactus(m, {r.Side() * r.Range(nearX + 8.0f, nearX + 40.0f), 0.0f, z}, r.Range(0.6f, 1.1f));
      break;
    case Scenery::Downtown:
      for (float z = 0.0f; z < L; z += r.Range(16.0f, 24.0f)) {
        for (float side : {-1.0f, 1.0f}) {
          const float w = r.Range(10.0f, 16.0f);
          // Adding half the width keeps the inner face at nearX + 3 whatever w is. Depth is at
          // most 16 and the step at least 16, so towers on one side do not run into each other.
          Tower(m, {side * (nearX + 3.0f + w * 0.5f), 0.0f, z + 8.0f}, w, r.Range(12.0f, 16.0f), r.Range(25.0f, 75.0f),
                Color(r.Range(0.18f, 0.3f), r.Range(0.2f, 0.3f), r.Range(0.25f, 0.38f), 1.0f), night);
        }
      }
      break;
    case Scenery::Riverside:
      for (float z = 10.0f; z < L; z += r.Range(40.0f, 60.0f)) {
        Tower(m, {nearX + 14.0f, 0.0f, z}, 20.0f, 34.0f, r.Range(8.0f, 12.0f), Color(0.32f, 0.28f, 0.26f, 1.0f), night);
      }
      for (float z = 60.0f; z < L; z += 150.0f) Crane(m, {nearX + 30.0f, 0.0f, z});
      // The river side: a low wall and the water beyond it.
      m.AddBox({0.6f, 1.0f, L}, Place({-(nearX + 1.0f), 0.5f, L * 0.5f}), Color(0.4f, 0.4f, 0.42f, 1.0f));
      // The water begins at nearX + 2, just beyond the wall, and lies 0.01 above the verge plane,
      // which would otherwise cover it.
      m.AddPlane({200.0f, L}, Place({-(nearX + 102.0f), -0.01f, L * 0.5f}), Color(0.05f, 0.1f, 0.2f, 1.0f));
      break;
    case Scenery::Suburb:
      for (float z = 0.0f; z < L; z += r.Range(18.0f, 30.0f)) {
        const float side = r.Side();
        Tower(m, {side * (nearX + 10.0f), 0.0f, z}, 12.0f, 14.0f, r.Range(6.0f, 14.0f),
              Color(r.Range(0.35f, 0.5f), r.Range(0.3f, 0.42f), 0.3f, 1.0f), night);
        Tree(m, {-side * (nearX + 4.0f), 0.0f, z + 9.0f}, r.Range(0.8f, 1.2f));
      }
      break;
  }
}

// Two amber beacons on the rails by the checkpoint, flashing in turn.
void Beacons(Transform* segment, const Kit& kit) {
  GameObject* pair = GameObject::Create("Beacons", segment);
  auto* flasher = pair->AddComponent<traffic::LightFlasher>();
  flasher->t1 = 0.45f;
  flasher->t2 = 0.45f;
  for (float side : {-1.0f, 1.0f}) {
    // Height 0.8 is the top edge of the rail beam (0.65 plus half of 0.3), so the beacon stands on
    // it. The pair object has no offset, so z counts from the segment's start.
    GameObject* beacon = Solid(side < 0.0f ? "BeaconLeft" : "BeaconRight", pair->transform(), kit.beacon, {side * kRailX, 0.8f, kCheckpointZ + 10.0f});
    GameObject* glow = GameObject::Create("Light", beacon->transform());
    glow->transform()->SetLocalPosition({0.0f, 1.3f, 0.0f});
    auto* light = glow->AddComponent<engine::Light>();
    light->type = engine::LightType::Point;
    light->color = Color(1.0f, 0.6f, 0.1f, 1.0f);
    light->range = 9.0f;
    // One lamp starts lit and the other dark, so they begin in opposite states.
    light->intensity = side < 0.0f ? 1.0f : 0.0f;
    (side < 0.0f ? flasher->l1 : flasher->l2) = light;
  }
}

// A patrol car on the verge beyond the right rail, red and blue lights flashing in turn.
GameObject* PatrolCar(Transform* parent, const Kit& kit, float z) {
  // The position is relative to the parent, so a caller whose parent is not at the segment's
  // origin must subtract that offset from z.
  GameObject* car = Solid("PatrolCar", parent, kit.patrol, {kRailX + 3.0f, 0.0f, z});
  auto* flasher = car->AddComponent<traffic::LightFlasher>();
  flasher->t1 = 0.3f;
  flasher->t2 = 0.3f;
  const Color colors[] = {Color(1.0f, 0.1f, 0.1f, 1.0f), Color(0.15f, 0.35f, 1.0f, 1.0f)};
  for (int i = 0; i < 2; ++i) {
    GameObject* glow = GameObject::Create(i == 0 ? "RedLight" : "BlueLight", car->transform());
    glow->transform()->SetLocalPosition({i == 0 ? -0.3f : 0.3f, 2.2f, -0.2f});
    auto* light = glow->AddComponent<engine::Light>();
    light->type = engine::LightType::Point;
    light->color = colors[i];
    light->range = 12.0f;
    (i == 0 ? flasher->l1 : flasher->l2) = light;
  }
  return car;
}

void PlaceTraffic(Transform* checkpoint, int segment, const LevelTheme& theme) {
  TrafficOptions options;
  options.isActive = false;
  // Must cover the farthest vehicle of the opening layout, or those in the last segment would
  // count as out of range from the start.
  options.distanceToDestroy = PlacedTrafficReach(theme.segmentLength);
  options.tint = theme.trafficTint;
  options.night = theme.night;
  const auto& kinds = VehicleKinds();
  // Four vehicles spread over the lanes of the opening stretch, a different mix per segment.
  constexpr int kPlaced = 4;
  for (int j = 0; j < kPlaced; ++j) {
    // The modulo wraps past the end of the list, which must not be empty. Starting two kinds later
    // per segment varies the mix.
    const VehicleKind& kind = kinds[static_cast<size_t>(segment * 2 + j) % kinds.size()];
    GameObject* v = BuildTrafficVehicle(kind, options, checkpoint);
    // Even steps from first to last: 80, 133.3, 186.7 and 240 from the segment's start. The
    // divisor is kPlaced - 1, so at least two vehicles are needed.
    const float z = kPlacedTrafficFrom + (kPlacedTrafficTo - kPlacedTrafficFrom) * static_cast<float>(j) / (kPlaced - 1);
    // Steps of 3 modulo 4 lanes visit each lane once: segment 0 uses 0, 3, 2, 1. The parent is the
    // checkpoint, so its own z is taken off.
    v->transform()->SetLocalPosition({LaneX((j * 3 + segment) % kLanes), 0.1f, z - kCheckpointZ});
  }
}

GameObject* BuildSegment(int index, const LevelTheme& theme, const Kit& kit, bool withTraffic) {
  const float L = theme.segmentLength;
  GameObject* segment = GameObject::Create("Segment " + std::to_string(index));
  // With a segment length of 792 the starts are -40, 752 and 1544, so each segment begins where
  // the one before ends.
  segment->transform()->SetPosition({0.0f, 0.0f, kRoadStartZ + L * static_cast<float>(index)});
  Transform* t = segment->transform();
  GameObject* road = Solid("Road", t, kit.road);
  Solid("Verge", t, kit.verge);
  for (float side : {-1.0f, 1.0f}) {
    GameObject* rail = Solid(side < 0.0f ? "RailLeft" : "RailRight", t, kit.rail, {side * kRailX, 0.0f, 0.0f});
    rail->tag = "Road";
    auto* wall = rail->AddComponent<engine::BoxCollider>();
    // The wall is 2 high, well above the visible beam at 0.8, and runs the full length so that
    // adjoining segments leave no opening.
    wall->SetSize({0.4f, 2.0f, L});
    wall->SetCenter({0.0f, 1.0f, L * 0.5f});
  }
  MeshBuilder scenery;
  RoadsideMarks(scenery, t, theme);
  // The seed takes only the size of theme.scene, not its content, so themes of equal size share a
  // stream for the same index. Changing the formula rearranges the scenery.
  Scatter scatter(static_cast<std::uint32_t>(index + 1) * 7919u + static_cast<std::uint32_t>(theme.scene.size()));
  // The modulo reuses sceneries from the start when a theme lists fewer than there are segments;
  // the list must not be empty.
  AddScenery(scenery, theme.segments[static_cast<size_t>(index) % theme.segments.size()], theme.night, L, scatter);
  Solid("Scenery", t, scenery.Build());
  Beacons(t, kit);

  GameObject* checkpoint = GameObject::Create("Checkpoint", t);
  checkpoint->transform()->SetLocalPosition({0.0f, 0.0f, kCheckpointZ});
  auto* volume = checkpoint->AddComponent<engine::BoxCollider>();
  // Deep enough that a bike at top speed (5 units a physics step) cannot step over it.
  volume->SetSize({2.0f * kRailX, 6.0f, 12.0f});
  volume->SetCenter({0.0f, 3.0f, 0.0f});
  volume->SetIsTrigger(true);
  auto* next = checkpoint->AddComponent<ride::NextTrigger>();
  next->root = road->transform();
  GameObject* parked = GameObject::Create("Parked", checkpoint->transform());
  // Taking off kCheckpointZ turns segment distances into checkpoint ones, putting the car at 110,
  // 150 and 190 in segments 0, 1 and 2.
  PatrolCar(parked->transform(), kit, 110.0f - kCheckpointZ + 40.0f * static_cast<float>(index));
  next->vehicles = parked->transform();
  if (withTraffic) PlaceTraffic(checkpoint->transform(), index, theme);
  return segment;
}

}  // namespace

// Lanes are centred on x = 0: lanes 0 to 3 give -5.25, -1.75, 1.75 and 5.25. The index is not
// checked, so one out of range gives a point off the lanes.
float LaneX(int lane) { return (static_cast<float>(lane) - (kLanes - 1) * 0.5f) * kLaneWidth; }

float PlacedTrafficReach(float segmentLength) {
  // The farthest placed vehicle of the opening road, and a little more.
  return kRoadStartZ + 2.0f * segmentLength + kPlacedTrafficTo + 16.0f;
}

// Returns the segments in order along the road. Leaving out traffic drops only the placed
// vehicles; patrol cars, beacons and checkpoints are still built.
std::vector<GameObject*> BuildRoadSegments(const LevelTheme& theme, bool withTraffic) {
  const Kit kit = MakeKit(theme);
  std::vector<GameObject*> segments;
  for (int i = 0; i < kSegments; ++i) segments.push_back(BuildSegment(i, theme, kit, withTraffic));
  std::vector<engine::Ref<GameObject>> cycle(segments.begin(), segments.end());
  for (GameObject* segment : segments) {
    // Done after the loop above because each trigger needs the complete list, in road order,
    // including segments built after its own.
    for (auto* next : segment->GetComponentsInChildren<ride::NextTrigger>()) next->AllThemes = cycle;
  }
  return segments;
}

}  // namespace content
