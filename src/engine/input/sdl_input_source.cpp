/*
 * Translates SDL events into the engine's keys, pixels and g, and queues them for the input
 * service. HandleEvent dispatches by type; keys and buttons go through lookup tables, where
 * unmapped ones are dropped, and positions are scaled to the screen with y turned upwards. The
 * source remembers which fingers are down, which controllers are open and which controller last
 * moved the stick or sent a sensor reading. That memory lets it cancel touches on focus loss and
 * reset the stick or sensor when their controller is unplugged.
 */
#include "engine/input/sdl_input_source.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/screen.h"

namespace engine {
namespace {

// Relies on the enumerators of a run, such as A to Z, being consecutive in KeyCode.
KeyCode Offset(KeyCode first, int offset) { return static_cast<KeyCode>(static_cast<int>(first) + offset); }

template <class From, size_t N>
KeyCode Lookup(const std::pair<From, KeyCode> (&table)[N], From from) {
  // The tables are short, so a linear scan is enough; the first match wins.
  for (const auto& [f, key] : table) {
    if (f == from) return key;
  }
  return KeyCode::None;
}

// Keys outside the runs that FromScancode computes. The digit 0 is here because SDL places it
// after 9, while KeyCode places Alpha0 before Alpha1. Several scancodes may share a key: Android's
// back button acts as Escape.
const std::pair<SDL_Scancode, KeyCode> kScancodes[] = {
    {SDL_SCANCODE_0, KeyCode::Alpha0},
    {SDL_SCANCODE_UP, KeyCode::UpArrow},
    {SDL_SCANCODE_DOWN, KeyCode::DownArrow},
    {SDL_SCANCODE_LEFT, KeyCode::LeftArrow},
    {SDL_SCANCODE_RIGHT, KeyCode::RightArrow},
    {SDL_SCANCODE_LSHIFT, KeyCode::LeftShift},
    {SDL_SCANCODE_RSHIFT, KeyCode::RightShift},
    {SDL_SCANCODE_LCTRL, KeyCode::LeftControl},
    {SDL_SCANCODE_RCTRL, KeyCode::RightControl},
    {SDL_SCANCODE_LALT, KeyCode::LeftAlt},
    {SDL_SCANCODE_RALT, KeyCode::RightAlt},
    {SDL_SCANCODE_SPACE, KeyCode::Space},
    {SDL_SCANCODE_ESCAPE, KeyCode::Escape},
    {SDL_SCANCODE_AC_BACK, KeyCode::Escape},
    {SDL_SCANCODE_RETURN, KeyCode::Return},
    {SDL_SCANCODE_KP_ENTER, KeyCode::Return},
    {SDL_SCANCODE_BACKSPACE, KeyCode::Backspace},
    {SDL_SCANCODE_TAB, KeyCode::Tab},
    {SDL_SCANCODE_DELETE, KeyCode::Delete},
};

// The pad's buttons become keyboard keys, so code that reads arrows, Return or Escape works with a
// controller unchanged.
const std::pair<Uint8, KeyCode> kControllerButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::UpArrow},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::DownArrow},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::LeftArrow},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::RightArrow},
    {SDL_CONTROLLER_BUTTON_A, KeyCode::Return},
    {SDL_CONTROLLER_BUTTON_START, KeyCode::Escape},
};

const std::pair<Uint8, KeyCode> kMouseButtons[] = {
    {SDL_BUTTON_LEFT, KeyCode::Mouse0}, {SDL_BUTTON_RIGHT, KeyCode::Mouse1}, {SDL_BUTTON_MIDDLE, KeyCode::Mouse2}};

// By position, so W, A, S and D stay under the same fingers on every keyboard layout.
KeyCode FromScancode(SDL_Scancode s) {
  // SDL_SCANCODE_C is 2 past SDL_SCANCODE_A, so it becomes KeyCode::C.
  if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return Offset(KeyCode::A, s - SDL_SCANCODE_A);
  if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return Offset(KeyCode::Alpha1, s - SDL_SCANCODE_1);
  if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return Offset(KeyCode::F1, s - SDL_SCANCODE_F1);
  return Lookup(kScancodes, s);
}

// Sint16 reaches -32768, which would give slightly less than -1 without the clamp.
float StickValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

SdlInputSource::~SdlInputSource() {
  for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

bool SdlInputSource::touchSupported() const { return SDL_GetNumTouchDevices() > 0; }

// Mouse events SDL makes up from touches are kept: the mouse follows the first finger, as on phones.
void SdlInputSource::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // The system's auto-repeat sends further key-downs while a key is held; they are not new
      // presses.
      if (!e.key.repeat) Key(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      // Touches arrive as finger events; SDL's mouse copies of them would click twice.
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      Push(PointerEvent{
          ToPixels(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y), false),
          ToPixels(e.motion.windowID, static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel), true)});
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;
      if (KeyCode k = Lookup(kMouseButtons, e.button.button); k != KeyCode::None)
        Push(KeyEvent{k, e.type == SDL_MOUSEBUTTONDOWN});
      break;
    case SDL_MOUSEWHEEL:
      // With a flipped ("natural") wheel direction SDL reports the opposite sign, so negating it
      // keeps positive away from the player.
      Push(ScrollEvent{e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.preciseY : e.wheel.preciseY});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      Finger(e.tfinger);
      break;
    case SDL_WINDOWEVENT:
      // Fingers on a window that lost focus will never be seen lifting.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        for (auto& [key, id] : fingers_) Push(TouchEvent{id, TouchAction::Cancel, std::nullopt});
        // Later motion or lift events of these fingers find no entry and are ignored by Finger.
        fingers_.clear();
      }
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device `which` is a device index; for a removed one it is the joystick
      // instance ID.
      ControllerAdded(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      ControllerRemoved(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      ControllerButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      ControllerAxis(e.caxis);
      break;
    case SDL_CONTROLLERSENSORUPDATE:
      if (e.csensor.sensor == SDL_SENSOR_ACCEL) {
        // SDL reads the push away from the earth in m/s²; the game wants gravity's pull in g.
        sensorOwner_ = e.csensor.which;
        // A pad at rest with its y axis up reads about (0, 9.8, 0), which becomes (0, -1, 0).
        Push(SensorEvent{Vector3(e.csensor.data[0], e.csensor.data[1], e.csensor.data[2]) / -SDL_STANDARD_GRAVITY});
      }
      break;
    default:
      break;
  }
}

void SdlInputSource::Key(SDL_Scancode scancode, bool down) {
  if (KeyCode k = FromScancode(scancode); k != KeyCode::None) Push(KeyEvent{k, down});
}

void SdlInputSource::Finger(const SDL_TouchFingerEvent& e) {
  // SDL gives finger positions as 0..1 from the top left. On a screen 1000 pixels high, y 0.25
  // becomes 750.
  const Vector2 position(e.x * static_cast<float>(Screen::width()),
                         (1.0f - e.y) * static_cast<float>(Screen::height()));
  // The touch device is part of the key, because finger IDs may repeat between devices.
  const auto key = std::make_pair(e.touchId, e.fingerId);
  auto it = fingers_.find(key);
  if (e.type == SDL_FINGERDOWN) {
    if (it != fingers_.end()) return;
    // Picks the smallest free ID. With fingers 0 and 1 down, lifting 0 makes the next finger 0
    // again, while finger 1 keeps its ID.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == id; })) ++id;
    fingers_[key] = id;
    Push(TouchEvent{id, TouchAction::Down, position});
    return;
  }
  if (it == fingers_.end()) return;
  // An ID stays reserved until the lift has been queued; only then is the entry erased.
  Push(TouchEvent{it->second, e.type == SDL_FINGERUP ? TouchAction::Up : TouchAction::Move, position});
  if (e.type == SDL_FINGERUP) fingers_.erase(it);
}

void SdlInputSource::ControllerAdded(int deviceIndex) {
  SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
  if (!controller) {
    Log::Error(std::string("Could not open a game controller: ") + SDL_GetError());
    return;
  }
  // Controllers are stored by instance ID, since that is what later button, axis and removal
  // events carry.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (!controllers_.emplace(id, controller).second) {
    SDL_GameControllerClose(controller);  // announced twice; keep one reference
    return;
  }
  // SDL leaves controller sensors off until they are enabled, and sends no sensor updates before
  // that.
  if (SDL_GameControllerHasSensor(controller, SDL_SENSOR_ACCEL))
    SDL_GameControllerSetSensorEnabled(controller, SDL_SENSOR_ACCEL, SDL_TRUE);
}

void SdlInputSource::ControllerRemoved(SDL_JoystickID id) {
  if (auto it = controllers_.find(id); it != controllers_.end()) {
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
  }
  // An unplugged pad sends no return to centre, so the service would keep its last deflection
  // without this event.
  if (id == stickOwner_) {
    stick_ = Vector2(0.0f);
    stickOwner_ = -1;
    Push(StickEvent{stick_});
  }
  // The empty reading makes Input::acceleration fall back to the tilt keys.
  if (id == sensorOwner_) {
    sensorOwner_ = -1;
    Push(SensorEvent{std::nullopt});
  }
}

void SdlInputSource::ControllerButton(Uint8 button, bool down) {
  if (KeyCode k = Lookup(kControllerButtons, button); k != KeyCode::None) Push(KeyEvent{k, down});
}

void SdlInputSource::ControllerAxis(const SDL_ControllerAxisEvent& e) {
  if (e.axis == SDL_CONTROLLER_AXIS_LEFTX) {
    // Each event carries one axis, so stick_ keeps the other and the pushed event holds both. The
    // dead zone needs the whole vector and is applied by the service.
    stick_.x = StickValue(e.value);
  } else if (e.axis == SDL_CONTROLLER_AXIS_LEFTY) {
    stick_.y = -StickValue(e.value);  // SDL's y points down
  } else {
    return;
  }
  stickOwner_ = e.which;
  Push(StickEvent{stick_});
}

Vector2 SdlInputSource::ToPixels(Uint32 windowId, float x, float y, bool isDelta) {
  // On high-density displays the drawable has more pixels than the window has points.
  Vector2 scale(1.0f);
  // An unknown window, or one reporting no size, leaves the scale at 1.
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w > 0 && h > 0)
      scale = Vector2(static_cast<float>(Screen::width()) / w, static_cast<float>(Screen::height()) / h);
  }
  const Vector2 pixels(x * scale.x, y * scale.y);
  // A position is measured from the bottom edge, whereas a delta only changes sign. In an 800x600
  // window on a 1600x1200 screen, position (100, 50) becomes (200, 1100) and delta (3, 4) becomes
  // (6, -8).
  return isDelta ? Vector2(pixels.x, -pixels.y) : Vector2(pixels.x, static_cast<float>(Screen::height()) - pixels.y);
}

}  // namespace engine
