// Camera maths without a GPU: where world points land on the screen, rays back into the world,
// aspect, and which camera is the main one.

#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/screen.h"
#include "render_scene.h"
#include "support/test_world.h"

using namespace engine;

namespace {

// Checks the camera's mapping from world points to pixels and back, its aspect ratio, and the
// choice of the main camera. The screen is fixed at 1280 x 720 before each test, so the centre is
// (640, 360) and the default aspect 16:9; pixel y grows upwards. Expected positions follow from
// these numbers, and a test that resizes the screen has to work out its own.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::SetSize(1280, 720); }
  testing_support::TestWorld world;
};

TEST_F(CameraTest, WorldPointsLandWhereTheRiderSeesThem) {
  struct Case {
    const char* what;
    Vector3 cameraEuler;
    Vector3 point;
    Vector3 want;  // pixels and depth; NaN: beyond the centre (right or up)
  };
  // Marks a coordinate whose exact value depends on the field of view; the loop then checks just
  // the side of the centre it falls on.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"straight ahead is the centre", {0, 0, 0}, {0, 0, 10}, {640, 360, 10}},
      {"right of the view is the right half", {0, 0, 0}, {3, 0, 10}, {nan, 360, 10}},
      {"above is the upper half", {0, 0, 0}, {0, 3, 10}, {640, nan, 10}},
      {"behind has negative depth", {0, 0, 0}, {0, 0, -10}, {640, 360, -10}},
      {"turned right, a point on +x is ahead", {0, 90, 0}, {10, 0, 0}, {640, 360, 10}},
      {"pitched down, a point below is ahead", {90, 0, 0}, {0, -10, 0}, {640, 360, 10}},
  };
  Camera* camera = render_test::MakeCamera(Vec3::zero);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One camera serves all rows, so the rotation is set anew for each and does not build on the
    // last.
    camera->transform()->SetEulerAngles(c.cameraEuler);
    const Vector3 s = camera->WorldToScreenPoint(c.point);
    EXPECT_NEAR(s.z, c.want.z, 1e-3f);
    // Has to be std::isnan, because NaN compares unequal even to itself.
    if (std::isnan(c.want.x)) {
      EXPECT_GT(s.x, 640.0f) << s.x;
    } else {
      EXPECT_NEAR(s.x, c.want.x, 0.05f);
    }
    if (std::isnan(c.want.y)) {
      EXPECT_GT(s.y, 360.0f) << s.y;
    } else {
      EXPECT_NEAR(s.y, c.want.y, 0.05f);
    }
  }
}

TEST_F(CameraTest, FieldOfViewIsVerticalAndAspectWidensTheView) {
  Camera* camera = render_test::MakeCamera(Vec3::zero);
  // Half of 90 degrees is 45, whose tangent is 1, so at depth 10 the top edge is 10 up. That makes
  // the edges easy to place below.
  camera->fieldOfView = 90.0f;
  // Half the vertical field of view up: the top edge.
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 10, 10}).y, 720.0f, 0.05f);
  // With the window's 16:9 the right edge is 16/9 as far out.
  EXPECT_NEAR(camera->WorldToScreenPoint({10 * 16.0f / 9.0f, 0, 10}).x, 1280.0f, 0.1f);

  // An explicit aspect replaces the window's: the right edge at depth 10 moves out to 10 * 2 = 20.
  camera->SetAspect(2.0f);
  EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
  EXPECT_NEAR(camera->WorldToScreenPoint({20, 0, 10}).x, 1280.0f, 0.1f);
  camera->SetAspect(-1.0f);  // refused, kept
  EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
  EXPECT_TRUE(world.HasLog("aspect ratio", LogLevel::Error));
  // Until this call the aspect stays at the value set by hand; afterwards it follows the screen
  // again, here 1000 / 1000 = 1.
  camera->ResetAspect();
  Screen::SetSize(1000, 1000);
  EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
}

TEST_F(CameraTest, RaysThroughScreenPointsPassThroughWhatIsShownThere) {
  Camera* camera = render_test::MakeCamera({2.0f, 3.0f, -4.0f}, {15.0f, -30.0f, 5.0f});
  const Ray centre = camera->ScreenPointToRay({640, 360, 0});
  EXPECT_NEAR(glm::dot(centre.direction, camera->transform()->forward()), 1.0f, 1e-5f);
  // The ray starts on the near plane and not at the camera's position, so distances along it are
  // short by about nearClipPlane.
  EXPECT_NEAR(glm::length(centre.origin - camera->transform()->position()), camera->nearClipPlane, 1e-3f);

  for (const Vector3 p : {Vector3(0, 0, 5), Vector3(-7, 2, 20), Vector3(3, -1, 8)}) {
    const Vector3 s = camera->WorldToScreenPoint(p);
    const Ray ray = camera->ScreenPointToRay(s);
    // Projects p onto the ray, which gives the nearest point just when the direction has unit
    // length.
    const Vector3 closest = ray.GetPoint(glm::dot(p - ray.origin, ray.direction));
    // The allowed error grows with distance, since a small error in angle moves the ray further
    // off the further out it is: 0.02 at 20 units.
    EXPECT_LT(glm::length(closest - p), 1e-3f * glm::length(p - ray.origin));
  }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject* untagged = GameObject::Create("Minimap");
  untagged->AddComponent<Camera>();
  // A camera without the tag is not used even when it is the sole one.
  EXPECT_EQ(Camera::main(), nullptr);

  Camera* first = render_test::MakeCamera(Vec3::zero);
  Camera* second = render_test::MakeCamera(Vec3::zero);
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  // An inactive object takes its camera out of the choice just as disabling the component does.
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // The first camera comes back ahead of any later one: the order is kept while it is disabled.
  first->SetEnabled(true);
  EXPECT_EQ(Camera::main(), first);
  Destroy(first->gameObject());
  // Destroy takes effect with the step. The second camera is still inactive, so no main camera is
  // left.
  world.Step();
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
