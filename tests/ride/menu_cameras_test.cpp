// The showcase and showroom cameras: the shared angle rule, the touch-drag camera's coasting and
// two-finger stop, the mouse-drag camera's zoom and its respect for the interface, and the
// self-turning camera.

#include <gtest/gtest.h>

#include <cmath>

#include "bike_fixture.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "ride/camera_orbit.h"
#include "ride/clamp_angle.h"
#include "ride/mouse_orbit.h"
#include "ride/orbit_camera.h"

namespace ride_test {
namespace {

TEST(ClampAngleTest, WrapsOneTurnAtMostThenClamps) {
  struct Case {
    float angle, min, max, expected;
  };
  // The wrap comes before the clamp: 370 becomes 10, where clamping first would give 80. Exactly
  // 360 or -360 is not wrapped, and 725 loses a single turn to give 365.
  const Case cases[] = {
      {370.0f, -20.0f, 80.0f, 10.0f},        {-400.0f, -20.0f, 80.0f, -20.0f},  // -40 after the wrap
      {50.0f, -20.0f, 80.0f, 50.0f},         {-30.0f, -20.0f, 80.0f, -20.0f},   {95.0f, -20.0f, 80.0f, 80.0f},
      {360.0f, 0.0f, 400.0f, 360.0f},        {-360.0f, -400.0f, 0.0f, -360.0f},  // the bounds do not wrap
      {725.0f, -1000.0f, 1000.0f, 365.0f},                                       // one turn only
      {-725.0f, -1000.0f, 1000.0f, -365.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle << " in [" << c.min << ", " << c.max << "]";
  }
}

// A camera on its own object looking at a target at the origin, on a 1000 x 500 screen.
class MenuCameraTest : public RideTest {
 protected:
  void SetUp() override {
    Screen::SetSize(1000, 500);
    // The target is left at the origin without rotation, so the expected camera positions can be
    // written as plain offsets from it.
    target = GameObject::Create("Showroom Bike")->transform();
    camera = GameObject::Create("Camera");
  }

  Vector3 CameraAt() const { return camera->transform()->position(); }
  float DistanceToTarget() const { return glm::length(CameraAt() - target->position()); }
  // How straight the camera looks at the target: 1 when exactly.
  float Facing() const {
    // This is the cosine of the angle between the view and the line to the target. A tolerance of
    // 1e-5 allows about a quarter of a degree. The camera must not stand on the target, where that
    // line has no direction.
    return glm::dot(camera->transform()->forward(), glm::normalize(target->position() - CameraAt()));
  }

  Transform* target = nullptr;
  GameObject* camera = nullptr;
};

class OrbitCameraTest : public MenuCameraTest {
 protected:
  // The base SetUp comes first because it makes the camera and the target. No frame runs here, so
  // a test can still tilt the camera before the orbit reads its starting angles.
  void SetUp() override {
    MenuCameraTest::SetUp();
    orbit = camera->AddComponent<OrbitCamera>();
    orbit->target = target;
  }

  // One finger lands at x = 500 and drags right by `pixels` a frame for some frames.
  void Drag(float pixels, int frames) {
    Vector2 at{500.0f, 250.0f};
    script.TouchDown(0, at);
    // The landing gets a frame of its own, so the first move is measured from a finger already
    // down. The finger is still down when Drag returns; the caller lifts it.
    world.Step();
    for (int i = 0; i < frames; ++i) {
      at.x += pixels;
      script.TouchMove(0, at);
      world.Step();
    }
  }

  OrbitCamera* orbit = nullptr;
};

TEST_F(OrbitCameraTest, StartsWithItsSpeedsAndASlowDriftAroundTheTarget) {
  world.Step();
  EXPECT_EQ(orbit->xSpeed, 1100.0f);
  EXPECT_EQ(orbit->ySpeed, 550.0f);
  // The drift moved it by one frame of (-0.0015, 0.001) before it began to coast.
  EXPECT_NEAR(orbit->x, -0.0015f * 1100.0f * 5.0f * 0.05f, 1e-5f);
  // The products come to -0.4125 for x and 0.1375 for y.
  EXPECT_NEAR(orbit->y, 0.001f * 550.0f * 5.0f * 0.05f, 1e-5f);
  EXPECT_NEAR(DistanceToTarget(), 5.0f, 1e-4f);
  EXPECT_NEAR(Facing(), 1.0f, 1e-5f);
}

TEST_F(OrbitCameraTest, AfterAReleaseItCoastsToAStopAtNinetyPercentAFrame) {
  Drag(20.0f, 30);
  ASSERT_TRUE(orbit->Scroller);
  ASSERT_GT(orbit->DiffValue.x, 0.0f) << "a drag to the right turns it";
  script.TouchUp(0);
  world.Step();
  EXPECT_FALSE(orbit->Scroller);

  // A frame turns by the value it finds and only then shrinks it, so the value from before the
  // step predicts the turn. With the factor 1100 x 5 x 0.05 = 275, a value of 0.01 turns 2.75, and
  // the next frame 2.475.
  float velocity = orbit->DiffValue.x;
  float yaw = orbit->x;
  for (int i = 0; i < 5; ++i) {
    world.Step();
    const float turned = orbit->x - yaw;
    EXPECT_NEAR(turned, velocity * 1100.0f * 5.0f * 0.05f, 1e-3f) << "still turning on frame " << i;
    EXPECT_NEAR(orbit->DiffValue.x, velocity * 0.9f, 1e-7f);
    velocity = orbit->DiffValue.x;
    yaw = orbit->x;
  }
  // After 200 more frames 0.9 to the power of 200, about 7e-10, of the speed is left.
  world.Step(200);
  EXPECT_NEAR(orbit->DiffValue.x, 0.0f, 1e-9f);
}

TEST_F(OrbitCameraTest, TwoFingersStopItAtOnce) {
  Drag(20.0f, 30);
  script.TouchDown(1, {200.0f, 200.0f});
  world.Step();
  // Compared exactly: the second finger sets the speed to zero rather than letting it fade, so the
  // yaw below must not move at all.
  EXPECT_EQ(orbit->DiffValue, Vector3(0.0f));
  const float yaw = orbit->x;
  world.Step(10);
  EXPECT_EQ(orbit->x, yaw);

  // Also when the second finger comes while it is coasting.
  script.TouchUp(1);
  // Both fingers are lifted and two frames run, so the next Drag starts as a new one-finger touch.
  script.TouchUp(0);
  world.Step(2);
  Drag(20.0f, 30);
  script.TouchUp(0);
  world.Step(3);
  ASSERT_GT(orbit->DiffValue.x, 0.0f);
  // Both fingers land in the same frame, with no single-finger frame before them that could start
  // a new drag.
  script.TouchDown(2, {100.0f, 100.0f});
  script.TouchDown(3, {300.0f, 100.0f});
  world.Step();
  EXPECT_EQ(orbit->DiffValue, Vector3(0.0f));
}

TEST_F(OrbitCameraTest, TheMouseDragsItWhereNoFingerIsDown) {
  world.Step();
  // The pointer is put in place before the button goes down, so that this jump is not part of the
  // drag.
  script.MovePointer({500.0f, 250.0f});
  script.PressMouse();
  world.Step();
  EXPECT_TRUE(orbit->Scroller);
  script.MovePointer({560.0f, 250.0f});
  world.Step();
  EXPECT_GT(orbit->DiffValue.x, 0.0f);
  script.ReleaseMouse();
  world.Step();
  EXPECT_FALSE(orbit->Scroller);
}

TEST_F(OrbitCameraTest, PitchStaysWithinItsLimitsAndSelectionLimitsTheYaw) {
  camera->transform()->SetLocalEulerAngles({-10.0f, 0.0f, 0.0f});
  world.Step();
  // The tolerance leaves room for the first frame's drift, which adds about 0.14 to the pitch.
  EXPECT_NEAR(orbit->y, -10.0f, 0.2f) << "a camera tilted up starts tilted up";

  // A long upward drag pins the pitch at its upper limit.
  Vector2 at{500.0f, 100.0f};
  script.TouchDown(0, at);
  world.Step();
  for (int i = 0; i < 60; ++i) {
    at.y += 20.0f;
    script.TouchMove(0, at);
    world.Step();
  }
  EXPECT_EQ(orbit->y, 80.0f);

  // Selection cuts the yaw from 200 to 65 and also brings the pitch from 80 to level, which is why
  // the expected position uses a pitch of 0. It works out at about (-4.53, 0, -2.11).
  orbit->TrainSelection = true;
  orbit->x = 200.0f;
  world.Step();
  EXPECT_EQ(orbit->x, 65.0f);
  const Vector3 expected = Euler(0.0f, 65.0f, 0.0f) * Vector3(0.0f, 0.0f, -5.0f);
  EXPECT_NEAR(glm::length(CameraAt() - expected), 0.0f, 1e-4f) << "on the far side, level with the target";
  EXPECT_NEAR(Facing(), 1.0f, 1e-5f);
}

class CameraOrbitTest : public MenuCameraTest {
 protected:
  void SetUp() override {
    MenuCameraTest::SetUp();
    orbit = camera->AddComponent<CameraOrbit>();
    orbit->target = target;
    // Unlike the touch camera's fixture, this one runs the first frame, so each test starts with
    // the camera already in place.
    world.Step();
  }

  // The query is set on Input itself and would outlive the test, so it is taken away again.
  void TearDown() override { Input::SetPointerOverUiQuery(nullptr); }

  CameraOrbit* orbit = nullptr;
};

TEST_F(CameraOrbitTest, StandsBehindTheTargetAtItsHeight) {
  EXPECT_EQ(orbit->currentDistance, 10.0f);
  EXPECT_NEAR(glm::length(CameraAt() - Vector3(0.0f, 1.7f, -10.0f)), 0.0f, 1e-4f);
}

TEST_F(CameraOrbitTest, AMouseDragTurnsItUnlessItStartsOnTheInterface) {
  struct Case {
    bool overInterface;
    float turn;
  };
  // 50 pixels: "Mouse X" reads 5, times xSpeed 200 x 0.02.
  for (const Case c : {Case{true, 0.0f}, Case{false, 20.0f}}) {
    SCOPED_TRACE(c.overInterface);
    // The answer is copied into the query, and the pointer id it is given is ignored.
    Input::SetPointerOverUiQuery([over = c.overInterface](int) { return over; });
    script.MovePointer({500.0f, 250.0f});
    script.PressMouse();
    world.Step();
    // Read after the frame of the press, so only the 50 pixels that follow count: 5 x 200 x 0.02 =
    // 20.
    const float before = orbit->xDeg;
    script.MovePointer({550.0f, 250.0f});
    world.Step();
    EXPECT_NEAR(orbit->xDeg - before, c.turn, 1e-4f);
    // Released before the next case, because a drag is allowed or refused by where its press
    // begins.
    script.ReleaseMouse();
    world.Step();
  }
}

TEST_F(CameraOrbitTest, TheWheelZoomsWithDampingWithinTheLimits) {
  script.Scroll(1.0f);
  world.Step();
  // "Mouse ScrollWheel" 0.1 x frame time x zoomRate 40 x distance 10.
  const float desired = 10.0f - 0.1f * kFrame * 40.0f * 10.0f;
  // At 60 frames a second the wanted distance drops by 0.67 to about 9.33 at once, while the
  // actual one covers 5/60 of that gap per frame and stands at about 9.94.
  EXPECT_NEAR(orbit->desiredDistance, desired, 1e-4f);
  EXPECT_NEAR(orbit->currentDistance, 10.0f + (desired - 10.0f) * kFrame * 5.0f, 1e-4f) << "damped";
  world.Step(120);
  EXPECT_NEAR(orbit->currentDistance, desired, 1e-3f);

  script.Scroll(500.0f);
  world.Step(120);
  EXPECT_EQ(orbit->desiredDistance, 0.6f);
  // The limit of 0.6 applies to the horizontal distance. The camera also stands 1.7 above the
  // target, so the straight line is about 1.80.
  EXPECT_NEAR(DistanceToTarget(), std::hypot(0.6f, 1.7f), 1e-3f);
  script.Scroll(-5000.0f);
  // One frame is enough here, since the wanted distance jumps to its limit and only the actual
  // distance is damped.
  world.Step();
  EXPECT_EQ(orbit->desiredDistance, 20.0f);
}

TEST_F(CameraOrbitTest, SteeringSwingsItBehindTheTarget) {
  target->SetEulerAngles({0.0f, 90.0f, 0.0f});
  script.PressKey(KeyCode::D);
  world.Step(240);
  // DeltaAngle compares by the shorter way round, so a yaw that has gone through whole turns still
  // counts as 90. A target facing +x has its back towards -x, hence the position below.
  EXPECT_NEAR(Mathf::DeltaAngle(orbit->xDeg, 90.0f), 0.0f, 0.5f);
  EXPECT_NEAR(glm::length(CameraAt() - Vector3(-10.0f, 1.7f, 0.0f)), 0.0f, 0.1f);
}

class MouseOrbitTest : public MenuCameraTest {
 protected:
  void SetUp() override {
    MenuCameraTest::SetUp();
    orbit = camera->AddComponent<MouseOrbit>();
    orbit->target = target;
    world.Step();
  }

  MouseOrbit* orbit = nullptr;
};

TEST_F(MouseOrbitTest, TurnsByItselfOrFollowsTheMouseWhenAllowed) {
  struct Case {
    bool autoRotate, canDrag;
    float turn;  // per frame, with the pointer moving 20 pixels right every frame
  };
  // Dragging: "Mouse X" 2 x xSpeed 250 x 0.02.
  for (const Case c :
       {Case{true, false, 5.0f}, Case{true, true, 5.0f}, Case{false, false, 5.0f}, Case{false, true, 10.0f}}) {
    SCOPED_TRACE(::testing::Message() << "AutoRotate " << c.autoRotate << ", canDrag " << c.canDrag);
    orbit->AutoRotate = c.autoRotate;
    orbit->SetCanDrag(c.canDrag);
    script.MovePointer({100.0f, 250.0f});
    // The pointer has just jumped back to the start. This frame absorbs the jump before the yaw is
    // read.
    world.Step();
    const float before = orbit->x;
    for (int i = 1; i <= 3; ++i) {
      script.MovePointer({100.0f + 20.0f * static_cast<float>(i), 250.0f});
      world.Step();
    }
    EXPECT_NEAR(orbit->x - before, 3.0f * c.turn, 1e-3f);
  }
  EXPECT_NEAR(DistanceToTarget(), 10.0f, 1e-4f);
  EXPECT_NEAR(Facing(), 1.0f, 1e-5f);
}

TEST_F(MouseOrbitTest, TurnsOnWithoutATarget) {
  orbit->target = nullptr;
  const Vector3 at = CameraAt();
  const float before = orbit->x;
  world.Step(4);
  // The angle runs on by 5 in each of the four frames, but without a target the camera's position
  // is not touched.
  EXPECT_EQ(orbit->x, before + 20.0f);
  EXPECT_EQ(CameraAt(), at);
}

}  // namespace
}  // namespace ride_test
