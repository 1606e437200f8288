#pragma once
// A service plugged into the frame loop (physics, input, audio, rendering). The engine calls the
// hooks at their points of the frame; a service does nothing at the points it does not override.

namespace engine {

class GameObject;
class Component;

class EngineService {
 public:
  virtual ~EngineService() = default;
  // Start of the frame: read platform events into this frame's input.
  virtual void BeginFrame() {}
  // One physics step of `dt` seconds, after every FixedUpdate of the step.
  virtual void PhysicsStep(float /*dt*/) {}
  // Draw the frame.
  virtual void Render() {}
  // A component is about to be destroyed (its object is still intact).
  virtual void OnComponentDestroyed(Component* /*component*/) {}
  // An object's active-in-hierarchy state changed.
  virtual void OnActiveChanged(GameObject* /*object*/, bool /*active*/) {}
};

}  // namespace engine
