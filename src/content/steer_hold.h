#pragma once
// An on-screen steering control held down: while the finger stays on it, the input system's Steer
// is called every frame with the same value, so the steering eases towards it; letting go centres
// the steering with SteerUp.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "ride/input_system.h"

namespace content {

class SteerHold : public engine::Component {
 public:
  engine::Ref<ride::InputSystem> input;
  // The steering asked for while held: the bike's steerButtonInput, negative for left.
  float value = 0.0f;

  void Press() { held_ = true; }
  void Release();
  bool held() const { return held_; }

  void Update() override;
  void OnDisable() override;

 private:
  bool held_ = false;
};

}  // namespace content
