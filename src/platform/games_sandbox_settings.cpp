/*
 * Reads the settings file over a default-constructed struct, then checks it field by field, so one
 * bad value costs only that field, while a file that is unreadable or not a JSON object gives all
 * the defaults. The helpers correct a field in place and leave a good value untouched. Problems
 * are reported only through the log; the caller gets settings either way.
 */
#include "platform/games_sandbox_settings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/log.h"
#include "engine/store/atomic_file.h"

namespace platform {
namespace {

constexpr size_t kMaxFileBytes = 16 * 1024;
constexpr double kMaxLatencyMs = 60000.0;
constexpr double kMaxScreenSeconds = 600.0;
// Counted in bytes. The error message in Text spells out the same 40, so change both together.
constexpr size_t kMaxTextLength = 40;

// The match is exact and case-sensitive: "Accept" is replaced by the fallback.
template <size_t N>
void Word(std::string& field, const std::string& fallback, const std::array<std::string_view, N>& words,
          const char* key) {
  if (std::find(words.begin(), words.end(), field) != words.end()) return;
  engine::Log::Error(std::string("Games sandbox: ") + key + " has an unknown value; \"" + fallback + "\" is used");
  field = fallback;
}

// Both ends are allowed, and a value outside is replaced, not clamped: a latency of 60000 stays,
// 60001 becomes 250.
void Range(double& field, double fallback, double max, const char* key) {
  if (std::isfinite(field) && field >= 0.0 && field <= max) return;
  engine::Log::Error(std::string("Games sandbox: ") + key + " is out of range; the default is used");
  field = fallback;
}

// A name shown on screen and in log lines: printable and short.
void Text(std::string& field, const std::string& fallback, const char* key) {
  // all_of is true for an empty string, so emptiness needs its own test below.
  const bool printable = std::all_of(field.begin(), field.end(), [](char c) { return c >= 0x20 && c != 0x7f; });
  if (!field.empty() && field.size() <= kMaxTextLength && printable) return;
  engine::Log::Error(std::string("Games sandbox: ") + key +
                     " must be 1 to 40 printable characters; the default is used");
  field = fallback;
}

}  // namespace

GamesSandboxSettings GamesSandboxSettings::Load(const std::filesystem::path& dataDir) {
  const std::filesystem::path file = dataDir / kFileName;
  GamesSandboxSettings settings;
  std::error_code ec;
  // A missing file is normal and logs nothing; the error_code overload keeps a failed lookup from
  // throwing.
  if (dataDir.empty() || !std::filesystem::exists(file, ec)) return settings;
  std::string text, error;
  const bool read = engine::ReadWholeFile(file, text, kMaxFileBytes, &error);
  // The order matters: accept checks the syntax without throwing, so parse sees only valid JSON. A
  // valid array such as [1, 2] is still refused.
  if (!read || !nlohmann::json::accept(text) || !nlohmann::json::parse(text).is_object()) {
    engine::Log::Error("Games sandbox: " + file.string() + " is damaged (" + (read ? "not a JSON object" : error) +
                       "); the default settings are used");
    return settings;
  }
  engine::FromJsonOverwrite(text, settings);
  // A second, untouched copy supplies the fallbacks, because the first may already hold the file's
  // values.
  const GamesSandboxSettings defaults;
  Word(settings.signIn, defaults.signIn, std::array<std::string_view, 4>{"player", "accept", "cancel", "fail"},
       "signIn");
  Word(settings.thread, defaults.thread, std::array<std::string_view, 2>{"main", "worker"}, "thread");
  Word(settings.savedGame, defaults.savedGame,
       std::array<std::string_view, 4>{"ok", "open-fails", "read-fails", "commit-fails"}, "savedGame");
  Range(settings.latencyMs, defaults.latencyMs, kMaxLatencyMs, "latencyMs");
  Range(settings.screenSeconds, defaults.screenSeconds, kMaxScreenSeconds, "screenSeconds");
  Text(settings.failureMessage, defaults.failureMessage, "failureMessage");
  Text(settings.playerName, defaults.playerName, "playerName");
  return settings;
}

}  // namespace platform
