#pragma once
// The game's input source: translates SDL2 events into the engine's units. The window code polls
// SDL and hands every event to HandleEvent; this class opens the game controllers SDL announces
// (and their motion sensors) but never creates a window.
//
// Gamepad buttons stand in for keys so menus and the pause work without a keyboard: the D-pad is
// the arrow keys, A is Return and Start is Escape. The phone's back key is Escape too.

#include <SDL2/SDL.h>

#include <map>
#include <utility>

#include "engine/input/input_source.h"

namespace engine {

class SdlInputSource : public InputSource {
 public:
  SdlInputSource() = default;
  ~SdlInputSource() override;
  SdlInputSource(const SdlInputSource&) = delete;
  SdlInputSource& operator=(const SdlInputSource&) = delete;

  void HandleEvent(const SDL_Event& event);
  bool touchSupported() const override;

 private:
  void Key(SDL_Scancode scancode, bool down);
  void Finger(const SDL_TouchFingerEvent& e);
  void ControllerAdded(int deviceIndex);
  void ControllerRemoved(SDL_JoystickID id);
  void ControllerButton(Uint8 button, bool down);
  void ControllerAxis(const SDL_ControllerAxisEvent& e);
  // Window points to pixels of the drawable, origin bottom-left.
  static Vector2 ToPixels(Uint32 windowId, float x, float y, bool isDelta);

  // SDL's finger ids are large and per device; the game sees the smallest free number instead.
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
  std::map<SDL_JoystickID, SDL_GameController*> controllers_;
  SDL_JoystickID stickOwner_ = -1;
  SDL_JoystickID sensorOwner_ = -1;
  Vector2 stick_{0.0f};
};

}  // namespace engine
