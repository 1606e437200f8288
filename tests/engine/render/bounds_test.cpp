// World-space bounds of mesh renderers, without any GPU: what the ride uses to line up road
// segments, and what culling uses.

#include <gtest/gtest.h>

#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "support/test_world.h"

using namespace engine;

namespace {

class RendererBounds : public ::testing::Test {
 protected:
  MeshRenderer* Make(const Vector3& size, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create("Thing", parent);
    auto* r = go->AddComponent<MeshRenderer>();
    // Off-centre on purpose: the mesh's box runs from (0, 0, 0) to `size`.
    r->mesh = MeshBuilder().AddBox(size, Place(size * 0.5f)).Build();
    return r;
  }

  // The box around the 8 transformed corners, done the long way.
  static Bounds Corners(const MeshRenderer& r) {
    const Bounds local = r.mesh->bounds();
    const Matrix4x4 m = r.transform()->localToWorldMatrix();
    Vector3 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 8; ++i) {
      const Vector3 corner(i & 1 ? local.max().x : local.min().x, i & 2 ? local.max().y : local.min().y,
                           i & 4 ? local.max().z : local.min().z);
      const Vector3 p = Vector3(m * Vector4(corner, 1.0f));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    return Bounds::FromMinMax(lo, hi);
  }

  testing_support::TestWorld world;
};

void ExpectBox(const Bounds& got, const Vector3& lo, const Vector3& hi) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(got.min()[i], lo[i], 1e-4f) << "min " << i;
    EXPECT_NEAR(got.max()[i], hi[i], 1e-4f) << "max " << i;
  }
}

TEST_F(RendererBounds, FollowPositionScaleAndRotation) {
  MeshRenderer* r = Make({2.0f, 1.0f, 4.0f});
  r->transform()->SetPosition({10.0f, 0.0f, 0.0f});
  ExpectBox(r->bounds(), {10, 0, 0}, {12, 1, 4});

  r->transform()->SetLocalScale({1.0f, 2.0f, 0.5f});
  ExpectBox(r->bounds(), {10, 0, 0}, {12, 2, 2});

  // A quarter turn to the right sends the mesh's +z along world +x and its +x along -z.
  r->transform()->SetEulerAngles({0.0f, 90.0f, 0.0f});
  ExpectBox(r->bounds(), {10, 0, -2}, {12, 2, 0});
}

TEST_F(RendererBounds, MatchTheTransformedCornersUnderParentsAndOddAngles) {
  GameObject* parent = GameObject::Create("Parent");
  parent->transform()->SetPosition({1.0f, 2.0f, 3.0f});
  parent->transform()->SetLocalScale({2.0f, 0.5f, 1.5f});
  parent->transform()->SetEulerAngles({10.0f, 35.0f, -20.0f});
  MeshRenderer* r = Make({1.0f, 3.0f, 2.0f}, parent->transform());
  r->transform()->SetLocalPosition({0.5f, -1.0f, 4.0f});
  r->transform()->SetLocalEulerAngles({45.0f, 0.0f, 30.0f});
  const Bounds want = Corners(*r);
  ExpectBox(r->bounds(), want.min(), want.max());
  // A 45-degree turn makes the box wider than the mesh; it must not be the untransformed size.
  EXPECT_GT(want.size.x, 2.0f);
}

TEST_F(RendererBounds, WithoutAMeshAreAnEmptyBoxAtTheObject) {
  GameObject* go = GameObject::Create("Empty");
  go->transform()->SetPosition({4, 5, 6});
  const Bounds b = go->AddComponent<MeshRenderer>()->bounds();
  EXPECT_EQ(b.center, Vector3(4, 5, 6));
  EXPECT_EQ(b.size, Vec3::zero);
}

}  // namespace
