/*
 * Builds the networks' settings in layers and replaces values the sandbox cannot use. Load starts
 * from the built-in values, reads the two files over them in turn, and checks the merged result
 * once at the end.
 */
#include "platform/social_sandbox_settings.h"

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/store/atomic_file.h"

namespace platform {
namespace {

constexpr size_t kMaxFileBytes = 64 * 1024;

// Corrects the value in place. The comparison is exact, so "Ask" is reported and becomes "ask".
void KeepKnown(std::string& value, std::initializer_list<const char*> words, const char* fallback,
               const std::string& what) {
  for (const char* word : words) {
    if (value == word) return;
  }
  engine::Log::Error("Social sandbox: " + what + " '" + value + "' is not one of its words; '" + fallback +
                     "' is used");
  value = fallback;
}

void Check(SocialNetworkBehaviour& network, const std::string& name) {
  KeepKnown(network.login, {"ask", "accept", "refuse", "cancel"}, "ask", name + ".login");
  KeepKnown(network.share, {"ask", "posted", "cancel", "fail"}, "ask", name + ".share");
  KeepKnown(network.thread, {"worker", "main"}, "worker", name + ".thread");
  // The isfinite test is needed for NaN, which compares false with both limits and would otherwise
  // pass. 0 and 60 themselves are accepted.
  if (!std::isfinite(network.latencySeconds) || network.latencySeconds < 0.0 || network.latencySeconds > 60.0) {
    engine::Log::Error("Social sandbox: " + name + ".latencySeconds must be 0 to 60; 0.4 is used");
    network.latencySeconds = 0.4;
  }
}

}  // namespace

namespace {

// `file` read over `settings`; a missing file changes nothing.
void ReadOver(const std::filesystem::path& file, SocialSandboxSettings& settings) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  std::string text, error;
  const bool read = engine::ReadWholeFile(file, text, kMaxFileBytes, &error);
  if (!read || !nlohmann::json::accept(text) || !nlohmann::json::parse(text).is_object()) {
    engine::Log::Error("Social sandbox: " + file.string() + " is damaged (" + (read ? "not a JSON object" : error) +
                       "); it is not used");
    return;
  }
  engine::FromJsonOverwrite(text, settings);
}

}  // namespace

SocialSandboxSettings SocialSandboxSettings::Load(const std::filesystem::path& dataDir,
                                                  const std::filesystem::path& assetsDir) {
  SocialSandboxSettings settings;
  ReadOver(assetsDir / kFileName, settings);
  // Read second so that it wins: 1.0 in the assets and 2.0 here gives 2.0, while a key left out
  // here keeps 1.0.
  ReadOver(dataDir / kFileName, settings);
  // Runs after merging, so a bad value falls back to the built-in default and not to the packed
  // one: 1.0 in the assets and 90 in the data folder gives 0.4.
  Check(settings.facebook, "facebook");
  Check(settings.twitter, "twitter");
  return settings;
}

}  // namespace platform
