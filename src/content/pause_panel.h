#pragma once
// The ride's pause menu as the player sees it: the pause button, the pause panel (resume, retry,
// garage, main menu and the control settings), the first ride's help overlay and the loading
// overlay with its progress bar, all wired to a PauseMenu placed on the ride's InputSystem object.
//
// Widgets that tests and the level find by name: "PauseButton", "PausePanel", "ResumeButton",
// "RetryButton", "GarageButton", "MainMenuButton", "SteerSpeedSlider", "SteerSpeedValue",
// "SteerModeDropdown" (TILT, BUTTONS, WHEEL), "ThrottleModeDropdown" (AUTO, MANUAL),
// "KeyboardToggle", "StartingHelp", "LoadingScreen", "LoadingBar"; on a finish panel
// "FinishRetryButton", "FinishGarageButton", "FinishMenuButton".

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace ride {
class InputSystem;
class PauseMenu;
}  // namespace ride

namespace content {

struct PauseMenuParts {
  ride::PauseMenu* menu = nullptr;
  // In the canvas's top-left corner; a level may move it into a group it hides at the finish.
  engine::GameObject* pauseButton = nullptr;
};

// Builds everything under `canvas` (a canvas's root transform). Call it after the ride's other
// panels so the pause panel and the loading overlay lie over them.
PauseMenuParts BuildPauseMenu(engine::Transform* canvas, ride::InputSystem* input);

// Adds RETRY, GARAGE and MAIN MENU in a row along the bottom of a finish panel (at least 560 wide,
// with about 100 free at its bottom), working through the ride's pause menu.
void AddFinishButtons(engine::Transform* finishPanel, ride::PauseMenu* menu);

}  // namespace content
