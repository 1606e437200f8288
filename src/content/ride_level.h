#pragma once
// The ride levels ("Level1", "Level2", "Level3"): the same straight four-lane road, built from the
// level's theme (road_segments.h) and cycled by its checkpoints, the traffic spawner running ahead
// of the bike with its lane markers, the ground the wheeled traffic stands on travelling with the
// bike, the spawn point
// with the ten bikes, the chase camera and the cockpit view, the ride's HUD and panels, and the
// on-screen controls wired to the input system.
//
// Objects that tests and later content find by name: "GameManager", "InputSystem", "SpawnPoint",
// "RoadManager", "VehicleSpawner" (children "Lane 0".."Lane 4"), "TrafficGround" (child "Ground"),
// "Segment 0".."Segment 2", "CameraRig" / "Main Camera", and the widgets "SteerLeft", "SteerRight",
// "Wheel" (SteerWheel), "ThrottleButton", "ThrottleSideButton", "BrakeButton", "WheelieButton",
// "HornButton", "ViewButton", "WatchButton", "CloseButton", the texts "TimeCount" and "TimeBonus"
// on "TimeTrialMenu", and the pause menu's (pause_panel.h).

#include "content/level_theme.h"

namespace content {

// How far ahead of the bike traffic is created: just inside the far end of the fog, so it comes
// out of the haze rather than popping up. Spawned traffic is cleared a little further out.
inline constexpr float kSpawnAhead = 540.0f;
inline constexpr float kSpawnedTrafficReach = 750.0f;

void RegisterRideLevel(const LevelTheme& theme, int buildIndex);

}  // namespace content
