#pragma once
// "Level1", the first ride: a straight four-lane road that loops under the bike, rails tagged
// "Road" along both edges, the spawn point with the ten bikes, the chase camera and the cockpit
// view, the ride's HUD and panels, and the on-screen controls wired to the input system.
//
// Objects that tests and later content find by name: "GameManager", "InputSystem", "SpawnPoint",
// "CameraRig" / "Main Camera", and the widgets "SteerLeft", "SteerRight", "WheelLeft",
// "WheelRight", "ThrottleButton", "ThrottleSideButton", "BrakeButton", "WheelieButton",
// "HornButton", "ViewButton", "WatchButton", "CloseButton", "RestartButton".

namespace content {

inline constexpr const char* kLevel1 = "Level1";

void RegisterLevel1Scene(int buildIndex);

}  // namespace content
