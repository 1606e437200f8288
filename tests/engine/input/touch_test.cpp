// Touch phases frame by frame, and the pointer-over-interface hook.

#include <functional>
#include <vector>

#include "input_fixture.h"

using namespace engine;

namespace {

// Feeds scripted finger events to the input service and checks the touch list the game sees after
// each step. The events queued before a step are folded into one touch per finger, with one phase
// and one summed delta. A phase that cannot share the frame with a landing or an end waits for the
// next step. The last test covers the pointer query instead.
struct Expected {
  int fingerId;
  TouchPhase phase;
  Vector2 position, delta;
};

class TouchTest : public InputTest {
 protected:
  // Runs one frame after `act` and compares every touch, in order.
  void Frame(const std::function<void()>& act, const std::vector<Expected>& expected, const char* what) {
    SCOPED_TRACE(what);
    act();
    world.Step();
    // A wrong count leaves Frame at once, so the loop never asks for a touch that is not there.
    ASSERT_EQ(Input::touchCount(), static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
      const Touch t = Input::GetTouch(static_cast<int>(i));
      EXPECT_EQ(t.fingerId, expected[i].fingerId) << "touch " << i;
      EXPECT_EQ(t.phase, expected[i].phase) << "touch " << i;
      EXPECT_EQ(t.position, expected[i].position) << "touch " << i;
      EXPECT_EQ(t.deltaPosition, expected[i].delta) << "touch " << i;
    }
  }
};

using P = TouchPhase;
const Vector2 kNone(0.0f);

TEST_F(TouchTest, TwoFingersGoThroughEveryPhase) {
  Frame([&] { script.TouchDown(0, {10, 10}); }, {{0, P::Began, {10, 10}, kNone}}, "first lands");
  Frame(
      [&] {
        // Two moves in one frame give one touch at the last place: (15, 12) less the old (10, 10)
        // is a delta of (5, 2).
        script.TouchMove(0, {12, 11});
        script.TouchMove(0, {15, 12});
        script.TouchDown(1, {200, 50});
      },
      {{0, P::Moved, {15, 12}, {5, 2}}, {1, P::Began, {200, 50}, kNone}}, "first moves, second lands");
  Frame(
      [&] {
        // A move to the place where the finger already rests counts as Stationary.
        script.TouchMove(1, {200, 50});
      },
      {{0, P::Stationary, {15, 12}, kNone}, {1, P::Stationary, {200, 50}, kNone}}, "both rest");
  Frame(
      [&] {
        script.TouchUp(0);
        script.TouchMove(1, {190, 60});
      },
      {{0, P::Ended, {15, 12}, kNone}, {1, P::Moved, {190, 60}, {-10, 10}}}, "first lifts, second moves");
  Frame([&] { script.TouchCancel(1); }, {{1, P::Canceled, {190, 60}, kNone}}, "first gone, second cancelled");
  Frame([] {}, {}, "none left");
}

TEST_F(TouchTest, QuickTapIsSeenBeganThenEnded) {
  Frame(
      [&] {
        // Began wins the frame, but position and delta already include the move, 42 - 40 = 2. The
        // lift is held over so that both phases are seen.
        script.TouchDown(3, {40, 40});
        script.TouchMove(3, {42, 40});
        script.TouchUp(3);
      },
      {{3, P::Began, {42, 40}, {2, 0}}}, "landed and lifted");
  Frame([] {}, {{3, P::Ended, {42, 40}, kNone}}, "end shown next frame");
  Frame([] {}, {}, "gone");
}

TEST_F(TouchTest, FingerIdLandingAgainWaitsForItsEnd) {
  Frame([&] { script.TouchDown(0, {10, 10}); }, {{0, P::Began, {10, 10}, kNone}}, "lands");
  Frame(
      [&] {
        script.TouchUp(0);
        // One id cannot end and begin in the same frame, so this landing shows up a step later
        // without a new event.
        script.TouchDown(0, {300, 300});
      },
      {{0, P::Ended, {10, 10}, kNone}}, "lifts and lands again");
  Frame([] {}, {{0, P::Began, {300, 300}, kNone}}, "new touch");
}

TEST_F(TouchTest, EventsOfFingersNotDownAreIgnored) {
  Frame(
      [&] {
        script.TouchMove(7, {1, 1});
        script.TouchUp(8);
      },
      {}, "nothing down");
  Frame([&] { script.TouchDown(2, {5, 5}); }, {{2, P::Began, {5, 5}, kNone}}, "lands");
  // The repeated landing is dropped whole: the touch stays at (5, 5).
  Frame([&] { script.TouchDown(2, {9, 9}); }, {{2, P::Stationary, {5, 5}, kNone}}, "second down of the same finger");
  EXPECT_TRUE(world.HasLog("Touch 2 went down twice", LogLevel::Error));
}

TEST_F(TouchTest, OutOfRangeTouchIsEmptyAndLogged) {
  Frame([&] { script.TouchDown(0, {10, 10}); }, {{0, P::Began, {10, 10}, kNone}}, "lands");
  EXPECT_EQ(Input::GetTouch(1).fingerId, -1);
  EXPECT_EQ(Input::GetTouch(-1).fingerId, -1);
  EXPECT_TRUE(world.HasLog("GetTouch(1) is out of range", LogLevel::Error));
}

TEST_F(InputTest, PointerOverUiAsksTheInterfaceWithThePointerId) {
  EXPECT_FALSE(Input::IsPointerOverUi());
  std::vector<int> asked;
  Input::SetPointerOverUiQuery([&](int id) {
    asked.push_back(id);
    return id == 4;
  });
  // Without an argument the query receives pointer id -1.
  EXPECT_FALSE(Input::IsPointerOverUi());
  EXPECT_TRUE(Input::IsPointerOverUi(4));
  EXPECT_EQ(asked, (std::vector<int>{-1, 4}));
}

}  // namespace
