#pragma once
// Turns the events a source gathered since the last frame into this frame's input state, at the
// start of every frame. Game code reads the state through Input.
//
// Keys and stick:
// - "Horizontal": D / Right Arrow +1, A / Left Arrow -1; "Vertical": W / Up Arrow +1, S / Down
//   Arrow -1. The key part moves towards its target at 3 per second and falls back to 0 at 3 per
//   second; pressing the opposite way starts again from 0. At 60 frames a second a held key gives
//   0.05 after one frame and 1 after 20.
// - The gamepad's left stick has a radial dead zone of 0.2, rescaled so that just outside it reads
//   near 0. An axis reads whichever of keys and stick is further from 0.
// - Tilt keys stand in for a motion sensor on a desktop without one: Q leans left, E right; the
//   sideways acceleration ramps at 2 g per second towards -0.5 g or +0.5 g and back to 0.
// Smoothing and tilt use unscaled frame time, so they keep moving while the game is paused (the
// pause menu still reads keys).

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/engine_service.h"
#include "engine/input/input_frame.h"
#include "engine/input/input_source.h"
#include "engine/input/touch_tracker.h"

namespace engine {

class InputService : public EngineService {
 public:
  static constexpr float kAxisSensitivity = 3.0f;
  static constexpr float kAxisGravity = 3.0f;
  static constexpr float kStickDeadZone = 0.2f;
  static constexpr float kTiltKeyG = 0.5f;
  static constexpr float kTiltRate = 2.0f;

  explicit InputService(std::unique_ptr<InputSource> source);

  // The running engine's service, added with a scripted source the first time anyone asks.
  // Before an engine exists: an idle service that never sees events.
  static InputService& Get();

  // The game's start-up installs the SDL2 source here; what the old source held is let go.
  void SetSource(std::unique_ptr<InputSource> source);
  InputSource& source() { return *source_; }
  template <class T>
  T* sourceAs() {
    return dynamic_cast<T*>(source_.get());
  }

  void BeginFrame() override;
  const InputFrame& frame() const { return frame_; }
  // What Input answers: this frame's state, or an empty frame while the input is held and the
  // reader is not the interface's event system.
  const InputFrame& gameFrame() const { return holds_ > 0 && !uiReading_ ? idle_ : frame_; }

  // A full-screen ad holds the input while it is on screen: the game behind it reads no keys,
  // buttons, axes, pointer or touches, while the event system, reading inside a UiReading, still
  // routes them to the ad's own buttons. Holds nest.
  void Hold() { ++holds_; }
  void Release() { holds_ = holds_ > 0 ? holds_ - 1 : 0; }
  bool held() const { return holds_ > 0; }
  class UiReading {
   public:
    explicit UiReading(InputService& service) : service_(service) { service_.uiReading_ = true; }
    ~UiReading() { service_.uiReading_ = false; }
    UiReading(const UiReading&) = delete;
    UiReading& operator=(const UiReading&) = delete;

   private:
    InputService& service_;
  };
  // Input::UseKey: the mark lasts until the next BeginFrame.
  void MarkKeyUsed(KeyCode key);

  // Asked by Input::IsPointerOverUi; set by the interface module.
  void SetPointerOverUiQuery(std::function<bool(int pointerId)> query) { overUi_ = std::move(query); }
  const std::function<bool(int pointerId)>& pointerOverUiQuery() const { return overUi_; }

  // Logs a misuse by game code once, not every frame it repeats.
  void ReportOnce(const std::string& line);

 private:
  void Handle(const KeyEvent& e);
  void Handle(const PointerEvent& e);
  void Handle(const ScrollEvent& e);
  void Handle(const TouchEvent& e);
  void Handle(const StickEvent& e);
  void Handle(const SensorEvent& e);
  // +1 if a key of `plus` is down this frame, -1 for `minus`, 0 for both or neither.
  float KeyTarget(std::initializer_list<KeyCode> plus, std::initializer_list<KeyCode> minus) const;

  std::unique_ptr<InputSource> source_;
  InputFrame frame_;
  InputFrame idle_;
  int holds_ = 0;
  bool uiReading_ = false;
  TouchTracker touchTracker_;
  std::vector<InputEvent> events_;
  std::vector<TouchEvent> touchEvents_;
  std::function<bool(int)> overUi_;
  std::set<std::string> reported_;
};

}  // namespace engine
