#pragma once
// What the game knows of itself and its host: names, version, folders, language, quitting.

#include <filesystem>
#include <string>

namespace engine {

class Application {
 public:
  static std::string productName();  // "Highway Throttle"
  static std::string identifier();   // "com.quorvex.highwaythrottle"
  static std::string version();      // "1.0.0"

  // Where every file the game writes lives (XDG data home, or --data-dir).
  static const std::filesystem::path& persistentDataPath();
  static void SetPersistentDataPath(const std::filesystem::path& path);
  // The packed resources folder (assets/).
  static const std::filesystem::path& assetsPath();
  static void SetAssetsPath(const std::filesystem::path& path);

  // The player's language as a name ("English", "Spanish", ...), from LC_ALL, LC_MESSAGES or LANG;
  // "Unknown" when the environment names none we know.
  static std::string systemLanguage();
  static std::string LanguageFromLocale(const std::string& locale);

  // Asks the engine to stop after the current frame (the quit notice reaches every component).
  static void Quit();
  static bool isQuitting();

  // The default data folder: $XDG_DATA_HOME/highway-throttle or ~/.local/share/highway-throttle.
  static std::filesystem::path DefaultDataPath();
  // assets/ beside the binary if present, else the build folder's packed assets.
  static std::filesystem::path DefaultAssetsPath();
};

}  // namespace engine
