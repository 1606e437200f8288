// Procedural meshes: faces point outwards, sizes match what was asked, road paint is where the
// lanes are.

#include "engine/render/mesh_builder.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/render/road_mesh.h"
#include "support/test_world.h"

using namespace engine;

namespace {

// Builds meshes and checks their positions, normals, colours, indices and bounds directly, so
// nothing has to be drawn. Each primitive shape goes through one parameterised test, first as it
// is and then under a mirrored placement, and the helpers above the tests judge size and winding.
// Road paint is checked by finding the triangle under a point and reading its colour. Tests that
// expect an error line create a TestWorld before the call that logs it, then search that world's
// log.
void ExpectNear(const Vector3& got, const Vector3& want, float tolerance = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

// Every triangle's winding agrees with its vertex normals, and (for closed convex shapes) points
// away from the centre: what the renderer's back-face culling relies on.
void ExpectOutwardFaces(const Mesh& mesh, bool convexAround = true) {
  // A failed ASSERT leaves only this helper, not the calling test. These two keep the normal
  // lookups in range and stop an empty mesh from passing unchecked.
  ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
  ASSERT_FALSE(mesh.indices.empty());
  const Vector3 centre = mesh.bounds().center;
  for (size_t t = 0; t < mesh.indices.size(); t += 3) {
    const Vector3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                  c = mesh.positions[mesh.indices[t + 2]];
    // For a = (0,0,0), b = (0,0,1), c = (1,0,0) this gives (0,1,0), so that order faces up. The
    // length is twice the triangle's area, hence zero for a degenerate one.
    const Vector3 face = glm::cross(b - a, c - a);
    ASSERT_GT(glm::length(face), 0.0f) << "triangle " << t / 3 << " has no area";
    // On curved shapes the corner normals differ, so their sum stands for the whole triangle. It
    // needs no normalising because only the sign of the dot product counts.
    const Vector3 n =
        mesh.normals[mesh.indices[t]] + mesh.normals[mesh.indices[t + 1]] + mesh.normals[mesh.indices[t + 2]];
    EXPECT_GT(glm::dot(face, n), 0.0f) << "triangle " << t / 3 << " is wound against its normals";
    if (convexAround) {
      // Runs from the centre of the bounds to the triangle's centroid. This works only when that
      // centre lies inside one convex body.
      EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << t / 3 << " faces in";
    }
  }
}

struct PrimitiveCase {
  const char* name;
  std::function<void(MeshBuilder&, const Matrix4x4&)> add;
  Vector3 size;  // of the bounds with no placement
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// PrimitiveCase.
void PrintTo(const PrimitiveCase& c, std::ostream* os) { *os << c.name; }

class Primitives : public ::testing::TestWithParam<PrimitiveCase> {};

TEST_P(Primitives, HaveTheirSizeAndOutwardFacesUnderAnyPlacement) {
  const PrimitiveCase& c = GetParam();
  MeshBuilder plain;
  c.add(plain, Matrix4x4(1.0f));
  const auto mesh = plain.Build();
  ExpectNear(mesh->bounds().size, c.size, 1e-3f);
  ExpectNear(mesh->bounds().center, Vec3::zero, 1e-3f);
  // The plane has no height, so its centre lies in its own face and the away-from-centre product
  // would be 0, failing a check for more than 0.
  ExpectOutwardFaces(*mesh, c.size.y > 0.0f);

  // Rotated, stretched and mirrored on one axis: still outward, with normals of unit length.
  const Matrix4x4 place = Place({1, 2, 3}, {20, 30, 40}, {2.0f, -1.0f, 0.5f});
  MeshBuilder placed;
  // The scale factors multiply to 2 x -1 x 0.5 = -1. A negative product reverses the winding, so
  // the builder has to turn the triangles back for the outward check below to hold.
  c.add(placed, place);
  const auto moved = placed.Build();
  ExpectNear(moved->bounds().center, {1, 2, 3}, 1e-3f);
  ExpectOutwardFaces(*moved, c.size.y > 0.0f);
  for (const Vector3& n : moved->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
}

// The sizes are full diameters, which a faceted ring reaches on both axes only with corners on
// each, as 12 or 16 even steps allow; 10 steps would leave one width at about 0.95 of it. Names
// become test names, so keep them unique and to letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Shapes, Primitives,
    ::testing::Values(
        PrimitiveCase{"box",
                      [](MeshBuilder& b, const Matrix4x4& m) {
                        b.AddBox({1, 2, 3}, m);
                      },
                      {1, 2, 3}},
        PrimitiveCase{
            "cylinder", [](MeshBuilder& b, const Matrix4x4& m) { b.AddCylinder(0.5f, 2.0f, 12, m); }, {1, 2, 1}},
        PrimitiveCase{"sphere", [](MeshBuilder& b, const Matrix4x4& m) { b.AddSphere(1.5f, 6, 8, m); }, {3, 3, 3}},
        PrimitiveCase{"plane",
                      [](MeshBuilder& b, const Matrix4x4& m) {
                        b.AddPlane({4, 2}, m);
                      },
                      {4, 0, 2}},
        PrimitiveCase{"wheel",
                      [](MeshBuilder& b, const Matrix4x4& m) {
                        b.AddWheel(0.4f, 0.2f, m, Color(0.1f, 0.1f, 0.1f, 1), Color(0.8f, 0.8f, 0.8f, 1), 16);
                      },
                      // The axle runs along x and the rim stands a little proud of the tyre.
                      {0.2f * 1.06f, 0.8f, 0.8f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshBuilder, ComposesPartsWithTheirColoursAndPlacements) {
  const Color paint(0.8f, 0.1f, 0.1f, 1.0f), glass(0.1f, 0.1f, 0.2f, 1.0f);
  MeshBuilder car;
  car.AddBox({2.0f, 1.0f, 4.0f}, Place({0.0f, 0.5f, 0.0f}), paint)
      .AddBox({1.6f, 0.6f, 2.0f}, Place({0.0f, 1.3f, -0.5f}), glass);
  const auto body = car.Build();
  ExpectNear(body->bounds().min(), {-1.0f, 0.0f, -2.0f});
  ExpectNear(body->bounds().max(), {1.0f, 1.6f, 2.0f});
  // Each box has 24 vertices, four per face, because corners shared between faces would need three
  // different normals.
  ASSERT_EQ(body->colors.size(), 48u);
  EXPECT_EQ(body->colors.front(), paint);
  EXPECT_EQ(body->colors.back(), glass);

  // A composed mesh placed into another keeps its colours unless a colour is given.
  MeshBuilder truck;
  truck.Append(*body, Place({0.0f, 0.0f, 10.0f})).Append(*body, Place({0.0f, 0.0f, 20.0f}), Color(0, 1, 0, 1));
  const auto both = truck.Build();
  EXPECT_EQ(both->positions.size(), 96u);
  EXPECT_EQ(both->colors[0], paint);
  EXPECT_EQ(both->colors[47], glass);
  EXPECT_EQ(both->colors[48], Color(0, 1, 0, 1));
  // The second copy's front end is at z = 20 + 2.
  ExpectNear(both->bounds().max(), {1.0f, 1.6f, 22.0f});
  // Two separate trucks are not one convex body: the centre of the bounds lies between them, so
  // only winding against normals is checked.
  ExpectOutwardFaces(*both, false);
}

TEST(MeshBuilder, PartsSplitTheIndexListForSeparateMaterials) {
  MeshBuilder b;
  // Two boxes of 12 triangles make 72 indices, and the plane's two triangles add 6 in the second
  // part.
  b.AddBox(Vec3::one).AddBox(Vec3::one, Place({2, 0, 0})).NextSubMesh().AddPlane({1, 1});
  const auto mesh = b.Build();
  ASSERT_EQ(mesh->subMeshCount(), 2);
  EXPECT_EQ(mesh->subMesh(0).firstIndex, 0u);
  EXPECT_EQ(mesh->subMesh(0).indexCount, 72u);
  EXPECT_EQ(mesh->subMesh(1).firstIndex, 72u);
  EXPECT_EQ(mesh->subMesh(1).indexCount, 6u);

  MeshBuilder single;
  single.NextSubMesh().AddBox(Vec3::one);  // nothing before it: still one part
  EXPECT_EQ(single.Build()->subMeshCount(), 1);
}

TEST(Mesh, ChangesAreCheckedBeforeTheyCanReachTheGpu) {
  testing_support::TestWorld world;
  Mesh mesh;
  mesh.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  mesh.indices = {0, 2, 1};
  mesh.MarkChanged();
  const uint64_t version = mesh.version();
  EXPECT_EQ(mesh.triangleCount(), 1);
  ExpectNear(mesh.bounds().size, {1, 0, 1});

  // Index 7 is past the last vertex, 2. MarkChanged drops the whole list, not just the bad entry,
  // and still raises the version.
  mesh.indices = {0, 2, 7, 1};
  mesh.MarkChanged();
  EXPECT_GT(mesh.version(), version);
  EXPECT_TRUE(mesh.indices.empty());
  EXPECT_TRUE(world.HasLog("indices past its 3 vertices", LogLevel::Error));
}

// The colour of the road's top at (x, z), from the quad that covers it.
Color RoadColourAt(const Mesh& road, float x, float z) {
  for (size_t t = 0; t < road.indices.size(); t += 3) {
    const Vector3 a = road.positions[road.indices[t]], b = road.positions[road.indices[t + 1]],
                  c = road.positions[road.indices[t + 2]];
    // Cross product in the xz plane: its sign tells which side of the edge from p to q the point
    // is on, and 0 means on the line.
    auto side = [&](const Vector3& p, const Vector3& q) { return (q.x - p.x) * (z - p.z) - (q.z - p.z) * (x - p.x); };
    const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
    // Accepts either winding. A point on a shared edge goes to the first triangle in index order,
    // so test points should stay off colour borders. Reading one corner is enough only while each
    // quad has a single colour.
    if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) return road.colors[road.indices[t]];
  }
  // No real colour has negative channels, so a hole in the road fails the comparison.
  return Color(-1.0f);
}

TEST(RoadSegment, LaysLanesMarkingsEdgesAndShoulders) {
  RoadSegmentOptions o;
  o.length = 90.0f;
  o.lanes = 3;
  o.laneWidth = 4.0f;  // lanes from x = -6 to 6; markings at x = -2 and 2
  o.markingWidth = 0.2f;
  // Dashes repeat every 3 + 6 = 9 units: z = 0 to 3, 9 to 12, and so on to the tenth at 81 to 84,
  // which is why z = 10 and z = 83 below are painted.
  o.dashLength = 3.0f;
  o.dashGap = 6.0f;
  o.edgeStripWidth = 0.5f;
  o.shoulderWidth = 1.0f;
  const auto road = BuildRoadSegment(o);
  // Half the width is 6 for the lanes + 0.5 edge strip + 1 shoulder = 7.5. The segment starts at z
  // = 0 and is not centred along its length.
  ExpectNear(road->bounds().min(), {-7.5f, 0.0f, 0.0f});
  ExpectNear(road->bounds().max(), {7.5f, 0.0f, 90.0f});
  for (const Vector3& n : road->normals) ExpectNear(n, Vec3::up);

  struct Case {
    const char* where;
    float x, z;
    Color want;
  };
  const Case cases[] = {
      {"left lane", -4.0f, 1.0f, o.asphalt},
      {"middle lane", 0.0f, 50.0f, o.asphalt},
      {"first marking, on a dash", -2.0f, 1.5f, o.marking},
      {"first marking, in a gap", -2.0f, 5.0f, o.asphalt},
      {"second marking, on the second dash", 2.05f, 10.0f, o.marking},
      {"just beside a dash", 2.2f, 10.0f, o.asphalt},
      {"left edge strip", -6.2f, 5.0f, o.edgeStrip},
      {"right edge strip", 6.3f, 80.0f, o.edgeStrip},
      {"right shoulder", 7.0f, 45.0f, o.shoulder},
      {"last dash ends the segment", -2.0f, 83.0f, o.marking},
  };
  for (const Case& c : cases) EXPECT_EQ(RoadColourAt(*road, c.x, c.z), c.want) << c.where;
}

TEST(RoadSegment, BoundsGiveTheLengthThatLinesSegmentsUp) {
  for (const float length : {12.5f, 100.0f, 250.0f}) {
    RoadSegmentOptions o;
    o.length = length;
    // Placing the next segment at this distance leaves a gap or an overlap if any quad stops short
    // of the end or runs past it.
    EXPECT_FLOAT_EQ(BuildRoadSegment(o)->bounds().size.z, length);
  }
}

TEST(RoadSegment, ImpossibleSizesAreClampedWithAnErrorLine) {
  testing_support::TestWorld world;
  RoadSegmentOptions o;
  o.lanes = 0;
  o.dashGap = 0.0f;  // solid markings are fine; no lanes is not
  const auto road = BuildRoadSegment(o);
  EXPECT_TRUE(world.HasLog("impossible sizes", LogLevel::Error));
  // Zero lanes become one, and the road is still built: one lane width plus an edge strip and a
  // shoulder on both sides.
  EXPECT_FLOAT_EQ(road->bounds().size.x, o.laneWidth + 2 * (o.edgeStripWidth + o.shoulderWidth));
}

}  // namespace
