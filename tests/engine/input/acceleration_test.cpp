// Device acceleration: a motion sensor's reading when there is one, otherwise the tilt keys.

#include <vector>

#include "input_fixture.h"

using namespace engine;

namespace {

// Plays key presses and sensor readings through the scripted source, steps the world, and compares
// Input::acceleration with the expected tilt. A tilt case is a list of phases that build on each
// other, since the ramp carries over from one phase to the next.
struct TiltPhase {
  std::vector<KeyCode> press, release;
  int frames;
};

struct TiltCase {
  const char* name;
  std::vector<TiltPhase> phases;
  float x;
};

// GoogleTest finds this overload by argument type and prints the case's name in a failure instead
// of its bytes.
void PrintTo(const TiltCase& c, std::ostream* os) { *os << c.name; }

class TiltKeysTest : public InputTest, public ::testing::WithParamInterface<TiltCase> {};

// The ramp is 2 g per second: 1/30 g per frame at 60 frames a second.
TEST_P(TiltKeysTest, TiltRampsTowardsHalfAG) {
  const TiltCase& c = GetParam();
  for (const TiltPhase& p : c.phases) {
    // Key changes are queued before the step, so they already count in the phase's first frame.
    for (KeyCode k : p.press) script.PressKey(k);
    for (KeyCode k : p.release) script.ReleaseKey(k);
    world.Step(p.frames);
  }
  const Vector3 a = Input::acceleration();
  EXPECT_NEAR(a.x, c.x, 1e-4f);
  EXPECT_EQ(a.y, 0.0f);
  EXPECT_EQ(a.z, 0.0f);
}

using K = KeyCode;
// At 1/30 g per frame, 15 frames reach the 0.5 limit. BackTowardsLevel then loses 6/30 and ends at
// 0.3. BothKeysLevel falls to -0.2 in 6 frames, and with both keys held it returns to 0 in the
// next 6.
INSTANTIATE_TEST_SUITE_P(Desktop, TiltKeysTest,
                         ::testing::Values(TiltCase{"AtRest", {{{}, {}, 5}}, 0.0f},
                                           TiltCase{"RightRising", {{{K::E}, {}, 6}}, 0.2f},
                                           TiltCase{"RightHoldsAtHalf", {{{K::E}, {}, 30}}, 0.5f},
                                           TiltCase{"LeftRising", {{{K::Q}, {}, 3}}, -0.1f},
                                           TiltCase{"BackTowardsLevel", {{{K::E}, {}, 15}, {{}, {K::E}, 6}}, 0.3f},
                                           TiltCase{"BackToLevel", {{{K::Q}, {}, 15}, {{}, {K::Q}, 20}}, 0.0f},
                                           TiltCase{"BothKeysLevel", {{{K::Q}, {}, 6}, {{K::E}, {}, 6}}, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, SensorReadingReplacesTheTiltKeysWhileItLasts) {
  script.PressKey(KeyCode::E);
  script.SetAcceleration({0.3f, -0.9f, 0.1f});
  world.Step(30);
  // Compared exactly: a sensor reading is passed on without ramping, and its y and z come through
  // too.
  EXPECT_EQ(Input::acceleration(), Vector3(0.3f, -0.9f, 0.1f));
  script.SetAcceleration({-0.25f, -0.95f, 0.0f});
  world.Step();
  EXPECT_EQ(Input::acceleration(), Vector3(-0.25f, -0.95f, 0.0f));
  script.ClearAcceleration();
  world.Step();
  EXPECT_NEAR(Input::acceleration().x, 0.5f, 1e-4f);  // the keys kept ramping underneath
}

}  // namespace
