#pragma once
// The game's command line.

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

struct PrefSetting {
  std::string key;
  std::variant<int, float, std::string> value;
};

struct Options {
  bool headless = false;
  std::optional<long long> frames;  // stop after this many frames
  double fixedDt = 1.0 / 60.0;      // seconds per frame in headless runs
  std::string dataDir;
  std::optional<unsigned> seed;
  std::string scene;
  std::string opsUrl;   // every framework endpoint on this server ("http://host:port")
  bool offline = false; // the start-up finds no connection, without a request
  std::string logLevel = "info";
  std::vector<PrefSetting> prefs;
  std::string reportFile;
  std::string screenshot;
  // The 3D scene's size as a fraction of the window's for this run (in place of "RenderScale").
  std::optional<float> renderScale;
  bool demo = false;           // ride on autopilot
  bool demoWithoutWindow = false;  // ride on autopilot when no window can be opened (make play)
  bool help = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line was understood
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
// Parses "KEY=int:N", "KEY=float:X" or "KEY=string:S"; false with `error` set otherwise.
bool ParsePrefSetting(const std::string& text, PrefSetting& out, std::string& error);
std::string UsageText();

}  // namespace app
