/*
 * Loads the sandbox settings from a JSON file, falling back to the defaults for a missing or
 * damaged file and for limits that make no sense.
 */
#include "platform/native_sandbox_settings.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/store/atomic_file.h"

namespace platform {
namespace {

constexpr size_t kMaxFileBytes = 64 * 1024;

}  // namespace

NativeSandboxSettings NativeSandboxSettings::Load(const std::filesystem::path& dataDir) {
  const std::filesystem::path file = dataDir / kFileName;
  NativeSandboxSettings settings;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return settings;
  std::string text, error;
  // Checked as a whole first, so a damaged file gives one line that names it.
  const bool read = engine::ReadWholeFile(file, text, kMaxFileBytes, &error);
  // The order matters: parse throws on malformed text, so accept has to turn it down first, and
  // neither runs when reading failed.
  if (!read || !nlohmann::json::accept(text) || !nlohmann::json::parse(text).is_object()) {
    engine::Log::Error("Native sandbox: " + file.string() + " is damaged (" + (read ? "not a JSON object" : error) +
                       "); the default settings are used");
    return settings;
  }
  engine::FromJsonOverwrite(text, settings);
  const NativeSandboxSettings defaults;
  // The limits are reset as a pair: a time-out of 20 with a size bound of 0 gives back 10 seconds
  // and 32768 bytes. The finite test stops NaN, which the comparison with 0 would let through.
  if (!std::isfinite(settings.exitPageTimeoutSeconds) || settings.exitPageTimeoutSeconds <= 0.0 ||
      settings.exitPageMaxBytes <= 0) {
    engine::Log::Error(
        "Native sandbox: the exit page's time-out and size bound must be above 0; the defaults are used");
    settings.exitPageTimeoutSeconds = defaults.exitPageTimeoutSeconds;
    settings.exitPageMaxBytes = defaults.exitPageMaxBytes;
  }
  return settings;
}

}  // namespace platform
