#pragma once
// A service plugged into the frame loop (physics, input, audio, rendering, web, preferences). The
// engine calls the hooks at their points of the frame (docs/architecture.md, "One frame"); a
// service does nothing at the points it does not override. A service lives until the engine is
// destroyed; its destructor is where it lets go of files, threads and devices.

namespace engine {

class GameObject;
class Component;

class EngineService {
 public:
  virtual ~EngineService() = default;
  // Step 1: read platform events into this frame's input, hand finished work to the main thread.
  virtual void BeginFrame() {}
  // One physics step of `dt` seconds, after every FixedUpdate of the step.
  virtual void PhysicsStep(float /*dt*/) {}
  // Step 8: draw the frame.
  virtual void Render() {}
  // Step 10, after the frame's destruction: nothing of the game runs again in this frame.
  virtual void EndFrame() {}
  // The platform paused or resumed the game; components have had OnApplicationPause already.
  virtual void OnPause(bool /*paused*/) {}
  // The game is quitting; components have had OnApplicationQuit already.
  virtual void OnQuit() {}
  // A component is about to be destroyed (its object is still intact).
  virtual void OnComponentDestroyed(Component* /*component*/) {}
  // An object's active-in-hierarchy state changed.
  virtual void OnActiveChanged(GameObject* /*object*/, bool /*active*/) {}
};

}  // namespace engine
