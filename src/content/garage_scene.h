#pragma once
// "Garage": the showroom where the player chooses a bike, a drive type and a level (or a quick ride
// from the mode screen) and buys them with coins, then starts the ride behind a progress bar.
//
// The way through: bike browser → SELECT → drive types → an owned drive type → levels → an owned
// level → "Level" + n. Objects that tests find by name:
//   bike browser   "PrevBike", "NextBike", "BuyBike", "BuyBg", "SelectBike", "BikeName", "BikePrice",
//                  "BikeLock0".."BikeLock9", "BikeIcon0".."BikeIcon9"
//   drive types    "DriveTypePanel", "DriveType0".."DriveType3", "DriveTypeBuy0".."DriveTypeBuy3",
//                  "DriveTypeLock0".., "DriveTypeBack"
//   levels         "LevelPanel", "LevelCard0".."LevelCard2", "LevelBuy0".."LevelBuy2", "LevelLock0"..,
//                  "LevelBack", "QuickRideButton"
//   mode screen    "ModePanel", "EasyButton", "NormalButton", "HardButton", "RealisticControl", "ModeBack"
//   always         "TotalCoins", "MenuButton", "SettingsButton", "SettingsPanel", "LoadingScreen", "LoadingBar",
//                  "Turntable", "BikeSpot", "Main Camera"

namespace content {

inline constexpr const char* kGarage = "Garage";

void RegisterGarageScene(int buildIndex);

}  // namespace content
