// Translation of SDL2 events into the engine's keys, pixels and units, without a window.

#include "engine/input/sdl_input_source.h"

#include <SDL2/SDL.h>

#include "engine/core/screen.h"
#include "input_fixture.h"

using namespace engine;

namespace {

// Hands hand-built SDL events to the source and reads back the engine events it queued, so no
// window or device is needed. The source keeps state between events, such as which fingers are
// down and where the stick is, and several tests depend on feeding events in order. The last test
// installs the source in the input service and follows its events through to Input.
class SdlSourceTest : public ::testing::Test {
 protected:
  // Pixel positions depend on the screen's height for the flipped y axis, and on both sides for
  // fingers.
  void SetUp() override { Screen::SetSize(1280, 720); }

  // Returns only what these events produced, since taking the events empties the queue. The source
  // itself lives on between calls, so fingers put down in one call are still down in the next.
  std::vector<InputEvent> Feed(std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& e : events) source.HandleEvent(e);
    std::vector<InputEvent> out;
    source.TakeEvents(out);
    return out;
  }

  SdlInputSource source;
};

// The event is zeroed first, so fields a test doesn't set have known values. A nonzero repeat
// marks the key-down as auto-repeat.
SDL_Event Key(Uint32 type, SDL_Scancode scancode, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = scancode;
  e.key.repeat = repeat;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, measured from the top left.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Scancodes name a place on the keyboard, so the mapping doesn't follow the user's layout. Keypad
// Enter shares Return, and the Back key shares Escape.
TEST_F(SdlSourceTest, KeysByPositionWithBackAsEscape) {
  struct Case {
    SDL_Scancode scancode;
    KeyCode key;
  };
  for (Case c : {Case{SDL_SCANCODE_W, KeyCode::W}, Case{SDL_SCANCODE_Q, KeyCode::Q},
                 Case{SDL_SCANCODE_0, KeyCode::Alpha0}, Case{SDL_SCANCODE_9, KeyCode::Alpha9},
                 Case{SDL_SCANCODE_F12, KeyCode::F12}, Case{SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
                 Case{SDL_SCANCODE_AC_BACK, KeyCode::Escape}, Case{SDL_SCANCODE_KP_ENTER, KeyCode::Return}}) {
    const auto events =
        Feed({Key(SDL_KEYDOWN, c.scancode), Key(SDL_KEYDOWN, c.scancode, 1), Key(SDL_KEYUP, c.scancode)});
    ASSERT_EQ(events.size(), 2u) << "scancode " << c.scancode;  // the repeat is dropped
    EXPECT_EQ(std::get<KeyEvent>(events[0]).key, c.key);
    EXPECT_TRUE(std::get<KeyEvent>(events[0]).down);
    EXPECT_FALSE(std::get<KeyEvent>(events[1]).down);
  }
  // A key without a counterpart in the mapping yields no event at all.
  EXPECT_TRUE(Feed({Key(SDL_KEYDOWN, SDL_SCANCODE_CAPSLOCK)}).empty());
}

TEST_F(SdlSourceTest, MouseInPixelsFromTheBottomLeft) {
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 100;
  motion.motion.y = 20;
  motion.motion.xrel = 3;
  motion.motion.yrel = 4;
  SDL_Event right{};
  right.type = SDL_MOUSEBUTTONDOWN;
  right.button.button = SDL_BUTTON_RIGHT;
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.preciseY = 1.0f;
  // A flipped wheel reports the opposite sign, so its 1 has to arrive as -1 notches.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;

  // SDL's mouse copies of touches are dropped: the finger events already carry them.
  SDL_Event fromTouch = right;
  fromTouch.button.which = SDL_TOUCH_MOUSEID;
  SDL_Event moveFromTouch = motion;
  moveFromTouch.motion.which = SDL_TOUCH_MOUSEID;

  const auto events = Feed({motion, right, fromTouch, moveFromTouch, wheel});
  ASSERT_EQ(events.size(), 3u);
  // SDL counts y downwards from the top: 720 - 20 = 700. The movement's y changes sign for the
  // same reason, from 4 to -4.
  EXPECT_EQ(std::get<PointerEvent>(events[0]).position, Vector2(100, 700));
  EXPECT_EQ(std::get<PointerEvent>(events[0]).delta, Vector2(3, -4));
  EXPECT_EQ(std::get<KeyEvent>(events[1]).key, KeyCode::Mouse1);
  EXPECT_EQ(std::get<ScrollEvent>(events[2]).notches, -1.0f);
}

// SDL's finger ids can be any number, so the source deals out the lowest free one: 9001 gets 0 and
// 77 gets 1. Once 9001 lifts, finger 5 takes 0 again. At 0.25 from the top, y is 0.75 × 720 = 540.
TEST_F(SdlSourceTest, FingersGetSmallIdsAndPixelPositions) {
  const auto events = Feed({Finger(SDL_FINGERDOWN, 9001, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 77, 0.0f, 1.0f),
                            Finger(SDL_FINGERUP, 9001, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 5, 1.0f, 0.0f),
                            Finger(SDL_FINGERMOTION, 123, 0.1f, 0.1f)});
  ASSERT_EQ(events.size(), 4u);  // the motion of a finger never seen landing is dropped
  const auto& first = std::get<TouchEvent>(events[0]);
  EXPECT_EQ(first.fingerId, 0);
  EXPECT_EQ(*first.position, Vector2(640, 540));
  EXPECT_EQ(std::get<TouchEvent>(events[1]).fingerId, 1);
  EXPECT_EQ(*std::get<TouchEvent>(events[1]).position, Vector2(0, 0));
  EXPECT_EQ(std::get<TouchEvent>(events[2]).action, TouchAction::Up);
  EXPECT_EQ(std::get<TouchEvent>(events[3]).fingerId, 0);  // the lifted finger's number is free again
  EXPECT_EQ(*std::get<TouchEvent>(events[3]).position, Vector2(1280, 720));
}

TEST_F(SdlSourceTest, FocusLossCancelsFingersOnTheScreen) {
  // The landing goes into a call of its own, and its result is dropped, so the list below holds
  // only what follows.
  Feed({Finger(SDL_FINGERDOWN, 40, 0.5f, 0.5f)});
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // The finger lifts after the focus loss has cancelled it. That late release must add nothing, or
  // the touch would end twice.
  const auto events = Feed({focus, Finger(SDL_FINGERUP, 40, 0.5f, 0.5f)});
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(std::get<TouchEvent>(events[0]).action, TouchAction::Cancel);
}

TEST_F(SdlSourceTest, ControllerStickButtonsAndSensor) {
  SDL_Event x{};
  x.type = SDL_CONTROLLERAXISMOTION;
  x.caxis.which = 3;
  x.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // The two ends of SDL's range differ by one, 32767 and -32768, yet both must come out as exactly
  // 1. The sign of y is turned because SDL counts pushing up as negative.
  x.caxis.value = 32767;
  SDL_Event y = x;
  y.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  y.caxis.value = -32768;  // pushed up
  SDL_Event a{};
  a.type = SDL_CONTROLLERBUTTONDOWN;
  a.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  SDL_Event sensor{};
  sensor.type = SDL_CONTROLLERSENSORUPDATE;
  sensor.csensor.which = 3;
  sensor.csensor.sensor = SDL_SENSOR_ACCEL;
  // Level and rolled right: the push away from the earth leans towards the left side.
  sensor.csensor.data[0] = -0.5f * SDL_STANDARD_GRAVITY;
  sensor.csensor.data[1] = 0.866f * SDL_STANDARD_GRAVITY;
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 3;

  // Five events in, six out: removing the controller gives both a centred stick and an empty
  // sensor reading. Without them the last values would stay in force.
  const auto events = Feed({x, y, a, sensor, removed});
  ASSERT_EQ(events.size(), 6u);
  // Each axis event carries the whole stick, so the second one still has x from the first.
  EXPECT_EQ(std::get<StickEvent>(events[1]).value, Vector2(1, 1));
  EXPECT_EQ(std::get<KeyEvent>(events[2]).key, KeyCode::Return);
  const Vector3 g = *std::get<SensorEvent>(events[3]).acceleration;
  // SDL reports the push against gravity in m/s². Dividing by standard gravity and turning the
  // sign gives the pull in g, so -0.5 becomes 0.5.
  EXPECT_NEAR(g.x, 0.5f, 1e-5f);
  EXPECT_NEAR(g.y, -0.866f, 1e-5f);
  EXPECT_EQ(std::get<StickEvent>(events[4]).value, Vector2(0, 0));  // unplugged: stick and sensor let go
  EXPECT_FALSE(std::get<SensorEvent>(events[5]).acceleration.has_value());
}

TEST_F(InputTest, SdlSourceFeedsTheFrame) {
  auto sdl = std::make_unique<SdlInputSource>();
  // SetSource takes over the pointer, so a plain one is kept for feeding events afterwards.
  SdlInputSource* raw = sdl.get();
  script.PressKey(KeyCode::A);
  world.Step();
  InputService::Get().SetSource(std::move(sdl));
  raw->HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT));
  world.Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
  // No release of A was ever sent, so the change of source itself has to let the key go.
  EXPECT_FALSE(Input::GetKey(KeyCode::A));  // the old source's keys were let go
}

}  // namespace
