// Key and mouse-button edges: what a frame reports for presses and releases made since the last one.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "input_fixture.h"

using namespace engine;

namespace {

// Queues key and mouse actions on the scripted source, steps a frame, and checks the held, down
// and up answers for it. A frame gathers all actions since the last one, so a single frame can
// report a press and a release together. Small components poll from Update and LateUpdate to show
// what game code sees, including a press that one listener has marked as used.
enum class Act { Press, Release, Tap };

// The defaulted comparison lets EXPECT_EQ check the three answers at once, and PrintTo below makes
// a mismatch readable.
struct Seen {
  bool held, down, up;
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
  *os << "{held " << s.held << ", down " << s.down << ", up " << s.up << "}";
}

struct EdgeCase {
  const char* name;
  // Both lists run in parallel: seen needs at least one entry for each entry in frames, since the
  // test indexes it by frame number.
  std::vector<std::vector<Act>> frames;  // what the player does before each frame
  std::vector<Seen> seen;                // what each frame reports
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.name; }

class KeyEdgeTest : public InputTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(KeyEdgeTest, FramesReportTheirEdges) {
  const EdgeCase& c = GetParam();
  for (size_t f = 0; f < c.frames.size(); ++f) {
    for (Act a : c.frames[f]) {
      if (a == Act::Press) script.PressKey(KeyCode::W);
      if (a == Act::Release) script.ReleaseKey(KeyCode::W);
      if (a == Act::Tap) script.TapKey(KeyCode::W);
    }
    world.Step();
    // The extra parentheses are needed: without them the preprocessor would split the braced list
    // at its commas into separate macro arguments.
    EXPECT_EQ((Seen{Input::GetKey(KeyCode::W), Input::GetKeyDown(KeyCode::W), Input::GetKeyUp(KeyCode::W)}), c.seen[f])
        << "frame " << f;
    // A key that is never touched must stay silent in the same frames.
    EXPECT_FALSE(Input::GetKey(KeyCode::S) || Input::GetKeyDown(KeyCode::S) || Input::GetKeyUp(KeyCode::S));
  }
}

// A tap inside one frame still reads as held for that frame, so code polling GetKey can't miss it.
// Release and press in one frame set all three answers, and the key stays held afterwards. A
// second press without a release between makes no new edge.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyEdgeTest,
    ::testing::Values(
        EdgeCase{"PressHoldRelease",
                 {{Act::Press}, {}, {Act::Release}, {}},
                 {{true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}}},
        EdgeCase{"TapWithinOneFrame", {{Act::Tap}, {}}, {{true, true, true}, {false, false, false}}},
        EdgeCase{"ReleaseAndPressAgainInOneFrame",
                 {{Act::Press}, {Act::Release, Act::Press}, {}},
                 {{true, true, false}, {true, true, true}, {true, false, false}}},
        EdgeCase{
            "SecondPressWhileHeldIsNoEdge", {{Act::Press}, {Act::Press}}, {{true, true, false}, {true, false, false}}},
        EdgeCase{"ReleaseWithoutPress", {{Act::Release}}, {{false, false, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, EventsWaitForTheNextFrame) {
  world.Step();
  script.PressKey(KeyCode::Space);
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  world.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
}

// The pause menu checks Escape in Update; one press must pause exactly once.
class EscapeCounter : public Component {
 public:
  int downs = 0;
  // Adds 1 in a frame with the edge and 0 otherwise, so a press held for several frames counts
  // once.
  void Update() override { downs += Input::GetKeyDown(KeyCode::Escape); }
};

TEST_F(InputTest, UpdateSeesOneDownPerPress) {
  auto* counter = GameObject::Create("Pause")->AddComponent<EscapeCounter>();
  script.PressKey(KeyCode::Escape);
  world.Step(5);
  script.ReleaseKey(KeyCode::Escape);
  // Queued together with the release above, the tap is a second press within the same frame; the
  // total is therefore 2.
  script.TapKey(KeyCode::Escape);
  world.Step(5);
  EXPECT_EQ(counter->downs, 2);
}

// One listener takes the press in Update; another, deferring, looks in LateUpdate.
class BackKeyPair : public Component {
 public:
  // Whether Update claims the press; switched off to see the same key go unclaimed.
  bool take = true;
  int taken = 0, leftAlone = 0, deferred = 0;
  void Update() override {
    if (take && Input::GetKeyDown(KeyCode::Escape)) {
      Input::UseKey(KeyCode::Escape);
      ++taken;
    }
  }
  void LateUpdate() override {
    if (!Input::GetKeyDown(KeyCode::Escape)) return;
    // The down edge stays visible after UseKey, so a deferring listener has to ask IsKeyUsed as
    // well.
    Input::IsKeyUsed(KeyCode::Escape) ? ++deferred : ++leftAlone;
  }
};

TEST_F(InputTest, AUsedPressIsUsedForTheRestOfItsFrameOnly) {
  auto* pair = GameObject::Create("Listeners")->AddComponent<BackKeyPair>();
  script.TapKey(KeyCode::Escape);
  world.Step();
  EXPECT_EQ(pair->taken, 1);
  EXPECT_EQ(pair->deferred, 1);
  EXPECT_EQ(pair->leftAlone, 0);
  // Marking one key leaves the others unmarked.
  EXPECT_FALSE(Input::IsKeyUsed(KeyCode::Return));

  // The mark ends with its frame, so the next press starts unclaimed.
  world.Step();
  EXPECT_FALSE(Input::IsKeyUsed(KeyCode::Escape));
  pair->take = false;
  script.TapKey(KeyCode::Escape);
  world.Step();
  EXPECT_EQ(pair->leftAlone, 1);
  EXPECT_EQ(pair->deferred, 1);
  Input::UseKey(KeyCode::None);  // no key: nothing to mark
  EXPECT_FALSE(Input::IsKeyUsed(KeyCode::None));
}

TEST_F(InputTest, MouseButtonsAreKeysForAnyKey) {
  world.Step();
  EXPECT_FALSE(Input::anyKey());
  script.PressMouse(1);
  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(1));
  EXPECT_TRUE(Input::GetKey(KeyCode::Mouse1));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::anyKeyDown());
  // With the button still held, anyKey stays true while the down edge is gone.
  world.Step();
  EXPECT_TRUE(Input::anyKey());
  EXPECT_FALSE(Input::anyKeyDown());
  script.ReleaseMouse(1);
  world.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(1));
  EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, MissingMouseButtonReadsUpAndIsLoggedOnce) {
  script.PressMouse(0);
  world.Step();
  // Button 5 is asked for twice but logged once; -1 gets its own line, so the limit is per button
  // number.
  EXPECT_FALSE(Input::GetMouseButton(5));
  EXPECT_FALSE(Input::GetMouseButtonDown(5));
  EXPECT_FALSE(Input::GetMouseButton(-1));
  EXPECT_EQ(LogCount("no mouse button 5"), 1);
  EXPECT_EQ(LogCount("no mouse button -1"), 1);
}

}  // namespace
