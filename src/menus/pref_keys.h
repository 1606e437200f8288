#pragma once
// Every stored key the game uses, each with its one type and the default its readers pass, so a
// key is never read as one type and written as another. Flags and ownership marks hold 3 for on;
// any other value, the absent key included, reads as off.

#include <string>

#include "engine/store/player_prefs.h"

namespace menus::keys {

inline constexpr int kOn = 3;
inline constexpr int kOff = 0;

struct IntKey {
  const char* name;
  int fallback = 0;
  int Get() const { return engine::PlayerPrefs::GetInt(name, fallback); }
  void Set(int value) const { engine::PlayerPrefs::SetInt(name, value); }
  bool Exists() const { return engine::PlayerPrefs::HasKey(name); }
};

// An int holding 3 for on and 0 for off.
struct MarkerKey {
  std::string name;
  bool IsOn() const { return engine::PlayerPrefs::GetInt(name, kOff) == kOn; }
  void Set(bool on) const { engine::PlayerPrefs::SetInt(name, on ? kOn : kOff); }
};

struct FloatKey {
  const char* name;
  float fallback = 0.0f;
  float Get() const { return engine::PlayerPrefs::GetFloat(name, fallback); }
  void Set(float value) const { engine::PlayerPrefs::SetFloat(name, value); }
};

struct StringKey {
  const char* name;
  const char* fallback = "";
  std::string Get() const { return engine::PlayerPrefs::GetString(name, fallback); }
  void Set(const std::string& value) const { engine::PlayerPrefs::SetString(name, value); }
  bool Exists() const { return engine::PlayerPrefs::HasKey(name); }
};

// Progress and economy. Ownership families take the item's zero-based index in decimal.
inline constexpr IntKey Coins{"Coins"};
inline MarkerKey Bike(int n) { return {"Bike" + std::to_string(n)}; }
inline MarkerKey Level(int n) { return {"Level" + std::to_string(n)}; }
inline MarkerKey DriveType(int n) { return {"DriveType" + std::to_string(n)}; }

// Current selection: indices into the garage's arrays.
inline constexpr IntKey CurrentBike{"CurrentBike"};
inline constexpr IntKey CurrentLevel{"CurrentLevel"};
inline constexpr IntKey CurrentDriveType{"CurrentDriveType"};
inline constexpr IntKey SelectedDriveType{"SelectedDriveType"};
inline constexpr IntKey Difficulty{"Difficulty"};
inline constexpr IntKey LevelID{"LevelID"};

// Controls.
inline constexpr IntKey SteerMode{"SteerMode"};
inline constexpr IntKey ThrottleMode{"ThrottleMode"};
inline constexpr FloatKey SteerSpeed{"SteerSpeed"};
inline const MarkerKey UseKeyboard{"UseKeyboard"};
inline const MarkerKey RealisticControl{"RealisticControl"};

// Audio, video and effects.
inline const MarkerKey Music{"Music"};
inline constexpr FloatKey MusicVolume{"MusicVolume"};
inline constexpr FloatKey FXVolume{"FXVolume"};
inline constexpr FloatKey EngineVolume{"EngineVolume"};
inline const MarkerKey Vibrate{"Vibrate"};
inline const MarkerKey Effect{"Effect"};
inline constexpr IntKey Quality{"Quality"};
inline constexpr IntKey Resolution{"Resolution"};
inline const MarkerKey ShowDistance{"ShowDistance"};
inline const MarkerKey CoinAudio{"CoinAudio"};
inline constexpr FloatKey NativeWidth{"NativeWidth"};
inline constexpr FloatKey NativeHeight{"NativeHeight"};
inline constexpr IntKey Aspect{"Aspect"};

// One-time flags. "ONETIME" is only ever tested for presence.
inline const MarkerKey FirstRun{"FirstRun"};
inline constexpr IntKey ONETIME{"ONETIME"};
inline const MarkerKey FirstHelp{"FirstHelp"};

// The operations framework's keys.
inline constexpr IntKey LanguageIndex{"LanguageIndex"};
inline constexpr IntKey LoginAuthenticationType{"login_page_authetication_type", 100};
inline constexpr StringKey PlayerName{"player_name"};
inline constexpr StringKey NotificationIds{"NotificationIds"};
// Its reader passes today's date as the default.
inline constexpr StringKey LastDownloadTime{"last_download_time"};
inline constexpr StringKey PreviousPkg{"previous_pkg"};
inline constexpr StringKey CountIncreasedOnInstall{"CountIncreasedOnInstall"};
// Rides that reached the finish menu; the level number the rate and share prompts are asked with.
inline constexpr IntKey RidesFinished{"RidesFinished"};

}  // namespace menus::keys
