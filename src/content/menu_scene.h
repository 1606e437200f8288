#pragma once
// "Menu": the title menu, the game's first scene. The player's current bike turns on a plinth
// behind the menu; PLAY loads the garage behind a loading screen with a progress bar, SETTINGS
// opens the shared settings panel, MORE a panel with the game's details and QUIT. On a fresh
// install the scene goes straight into the first ride.
//
// Widgets found by name: "PlayButton", "SettingsButton", "MoreButton", "MoreBack", "QuitButton";
// panels "MainMenu", "SettingsPanel", "Menu2", "LoadingScreen" (with "Loading" and "LoadingScene",
// which holds the slider "LoadingBar"); objects "MenuManager", "TakeInGame", "ShowcaseBike".

namespace content {

inline constexpr const char* kMenuScene = "Menu";

void RegisterMenuScene(int buildIndex);

}  // namespace content
