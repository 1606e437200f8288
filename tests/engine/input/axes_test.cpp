// Named axes: key smoothing over frames at 60 frames a second, the gamepad stick, pointer and wheel.

#include <vector>

#include "engine/core/time.h"
#include "input_fixture.h"

using namespace engine;

namespace {

// Drives the named axes with scripted keys, stick, pointer and wheel, and compares the values
// after a known number of frames. Key cases run in phases whose smoothed value carries over, so
// the frame counts decide the result. The stick cases add a second input on the same axis, and the
// mouse cases cover values that last for a single frame.
struct Phase {
  std::vector<KeyCode> press, release;
  int frames;
};

struct SmoothingCase {
  const char* name;
  const char* axis;
  std::vector<Phase> phases;
  // Expected GetAxis and GetAxisRaw values after the last phase. The raw one shows only the keys
  // held at that moment, without the ramp.
  float smoothed, raw;
  bool paused = false;
};

void PrintTo(const SmoothingCase& c, std::ostream* os) { *os << c.name; }

class AxisSmoothingTest : public InputTest, public ::testing::WithParamInterface<SmoothingCase> {};

// Sensitivity and gravity are 3 per second: 0.05 per frame.
TEST_P(AxisSmoothingTest, KeysMoveTheAxisAtTheirRate) {
  const SmoothingCase& c = GetParam();
  // Stops game time, so a paused case passes only if smoothing runs on unscaled time.
  if (c.paused) Time::SetTimeScale(0.0f);
  for (const Phase& p : c.phases) {
    for (KeyCode k : p.press) script.PressKey(k);
    for (KeyCode k : p.release) script.ReleaseKey(k);
    world.Step(p.frames);
  }
  EXPECT_NEAR(Input::GetAxis(c.axis), c.smoothed, 1e-4f);
  EXPECT_EQ(Input::GetAxisRaw(c.axis), c.raw);
}

using K = KeyCode;
// At 0.05 per frame, 20 frames of D reach 1. Releasing for 6 frames leaves 0.7, and holding both
// ways for 5 leaves 0.75, because opposite keys cancel to a raw 0. A reversal drops to 0 first and
// then takes one step, giving -0.05 and not 0.95.
INSTANTIATE_TEST_SUITE_P(
    Keys, AxisSmoothingTest,
    ::testing::Values(
        SmoothingCase{"RiseRight", "Horizontal", {{{K::D}, {}, 10}}, 0.5f, 1.0f},
        SmoothingCase{"RiseStopsAtOne", "Horizontal", {{{K::RightArrow}, {}, 30}}, 1.0f, 1.0f},
        SmoothingCase{"RiseLeftOnArrow", "Horizontal", {{{K::LeftArrow}, {}, 4}}, -0.2f, -1.0f},
        SmoothingCase{"FallAfterRelease", "Horizontal", {{{K::D}, {}, 20}, {{}, {K::D}, 6}}, 0.7f, 0.0f},
        SmoothingCase{"FallEndsAtZero", "Horizontal", {{{K::A}, {}, 4}, {{}, {K::A}, 10}}, 0.0f, 0.0f},
        SmoothingCase{"ReversalSnapsThroughZero", "Horizontal", {{{K::D}, {}, 20}, {{K::A}, {K::D}, 1}}, -0.05f, -1.0f},
        SmoothingCase{"BothWaysHeldFalls", "Horizontal", {{{K::D}, {}, 20}, {{K::A}, {}, 5}}, 0.75f, 0.0f},
        SmoothingCase{"VerticalUp", "Vertical", {{{K::W}, {}, 6}}, 0.3f, 1.0f},
        SmoothingCase{"VerticalDownOnArrow", "Vertical", {{{K::DownArrow}, {}, 3}}, -0.15f, -1.0f},
        SmoothingCase{"HorizontalIgnoresVerticalKeys", "Horizontal", {{{K::W, K::S}, {}, 5}}, 0.0f, 0.0f},
        SmoothingCase{"MovesWhilePaused", "Horizontal", {{{K::D}, {}, 10}}, 0.5f, 1.0f, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct StickCase {
  const char* name;
  Vector2 stick;
  int keyFrames;  // frames D is held, 0 for none
  // Expected axis values after the last frame.
  float horizontal, vertical;
};

void PrintTo(const StickCase& c, std::ostream* os) { *os << c.name; }

class StickTest : public InputTest, public ::testing::WithParamInterface<StickCase> {};

TEST_P(StickTest, StickPassesTheDeadZoneAndTheStrongerInputWins) {
  const StickCase& c = GetParam();
  if (c.keyFrames > 0) {
    script.PressKey(KeyCode::D);
    // One frame is held back because the Step below, shared with the stick, is the last frame of
    // the key.
    world.Step(c.keyFrames - 1);
  }
  script.SetGamepadStick(c.stick);
  world.Step();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), c.horizontal, 1e-4f);
  EXPECT_NEAR(Input::GetAxis("Vertical"), c.vertical, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Gamepad, StickTest,
                         ::testing::Values(StickCase{"InsideDeadZone", {0.15f, -0.1f}, 0, 0.0f, 0.0f},
                                           StickCase{"HalfWayRight", {0.6f, 0.0f}, 0, 0.5f, 0.0f},
                                           StickCase{"FullDown", {0.0f, -1.0f}, 0, 0.0f, -1.0f},
                                           StickCase{"DiagonalKeepsDirection", {0.6f, 0.8f}, 0, 0.6f, 0.8f},
                                           StickCase{"StickBeatsWeakKeys", {-0.6f, 0.0f}, 2, -0.5f, 0.0f},
                                           StickCase{"KeysBeatWeakStick", {-0.28f, 0.0f}, 10, 0.5f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, MouseAxesAreThisFramesMovementTimesATenth) {
  // This move and its frame set the starting position, so that the jump to it isn't part of the
  // movement measured below.
  script.MovePointer({100.0f, 100.0f});
  world.Step();
  script.MovePointer({130.0f, 80.0f});
  script.MovePointer({150.0f, 90.0f});
  script.Scroll(2.0f);
  // Both moves add up within the frame: x goes from 100 to 150, 50 × 0.1 = 5, and y from 100 to
  // 90, giving -1. The wheel's 2 notches become 0.2.
  world.Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 5.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 5.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
  EXPECT_EQ(Input::mousePosition(), Vector3(150.0f, 90.0f, 0.0f));
  // A frame without events clears the movement but keeps the position.
  world.Step();
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Mouse Y"), 0.0f);
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.0f);
  EXPECT_EQ(Input::mousePosition(), Vector3(150.0f, 90.0f, 0.0f));
}

TEST_F(InputTest, UnknownAxisReadsZeroAndIsLoggedOnce) {
  // A held key makes sure that zero comes from the unknown name and not from idle input.
  script.PressKey(KeyCode::D);
  world.Step();
  EXPECT_EQ(Input::GetAxis("Steer"), 0.0f);
  EXPECT_EQ(Input::GetAxisRaw("Steer"), 0.0f);
  EXPECT_EQ(LogCount("\"Steer\" is not set up"), 1);
}

}  // namespace
