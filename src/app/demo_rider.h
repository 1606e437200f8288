#pragma once
// Demo mode: from now on every ride scene that loads (a scene with an InputSystem) gets an
// "Autopilot" object that rides it, pressing the steer buttons with the same value the scene's
// own buttons pass.

namespace app {

// Returns the scene-loaded listener's id (SceneManager::RemoveSceneLoaded ends demo mode).
int RideEveryRideOnAutopilot();

}  // namespace app
