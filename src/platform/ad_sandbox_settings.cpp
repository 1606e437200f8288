/*
 * Builds the sandbox settings in layers: the built-in values, then the packed file, then the data
 * folder's file, each read over the one before. Read parses a text into a copy of the settings and
 * gives each known network's object to a NetworkReader, which checks every setting by itself and
 * writes the ones it accepts. A refused setting costs one log line and leaves the earlier layer's
 * value, while a text that is no JSON object changes nothing.
 */
#include "platform/ad_sandbox_settings.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/atomic_file.h"

namespace platform {
namespace {

using nlohmann::json;

constexpr size_t kMaxFileBytes = 64 * 1024;
// A minute of waiting for an ad or of watching one is already far beyond any real network's.
constexpr double kMaxLatencyMs = 60000.0;
constexpr double kMaxVideoSeconds = 120.0;

// Must keep the order of AdNetwork: AdNetworkName indexes it by the enum's value, and Read uses
// the position of a name as the index of its settings.
constexpr std::array<std::string_view, kAdNetworkCount> kNetworkNames = {"ENGINEADS",  "ADMOB",    "VUNGLE",
                                                                         "IRONSOURCE", "FACEBOOK", "APPLOVIN"};

template <class E>
using Words = std::vector<std::pair<std::string_view, E>>;

// These tables are both the accepted words and, in this order, the list a refusal prints, so a
// word added here needs no other change to be read.
const Words<AdThread> kThreads = {{"main", AdThread::Main}, {"worker", AdThread::Worker}};
const Words<AdFailure> kFailures = {{"none", AdFailure::None},
                                    {"no-fill", AdFailure::NoFill},
                                    {"error", AdFailure::Error},
                                    {"silent", AdFailure::Silent}};
const Words<RewardedOutcome> kOutcomes = {{"complete", RewardedOutcome::Complete},
                                          {"skip", RewardedOutcome::Skip},
                                          {"close-early", RewardedOutcome::CloseEarly}};
const Words<InterstitialViewer> kViewers = {{"watch", InterstitialViewer::Watch}, {"skip", InterstitialViewer::Skip}};

// The value as the log line quotes it, cut short: the file is the tester's, not ours.
std::string Quote(const json& value) {
  std::string text = value.dump();
  if (text.size() > 60) text = text.substr(0, 60) + "...";
  return text;
}

// Applies one network's JSON object to its behaviour. It writes straight through the reference it
// is given, so that behaviour must outlive it, and fields whose keys are absent are not touched.
class NetworkReader {
 public:
  NetworkReader(const std::string& source, std::string_view network, AdNetworkBehaviour& out)
      : prefix_("Ad sandbox: " + source + ": " + std::string(network) + " "), out_(out) {}

  void Read(const json& object) {
    for (const auto& [key, value] : object.items()) {
      if (key == "fill") {
        Number(key, value, 0.0, 1.0, out_.fill, "a number from 0 to 1");
      } else if (key == "latency_ms") {
        Latency(value);
      } else if (key == "thread") {
        Word(key, value, kThreads, out_.thread);
      } else if (key == "failure") {
        Word(key, value, kFailures, out_.failure);
      } else if (key == "error") {
        // The type is tested first because reading a string out of another JSON type throws.
        if (value.is_string() && !value.get<std::string>().empty()) {
          out_.errorText = value.get<std::string>();
        } else {
          Refuse(key, value, "a text that is not empty");
        }
      } else if (key == "rewarded_outcome") {
        Word(key, value, kOutcomes, out_.rewardedOutcome);
      } else if (key == "viewer") {
        Word(key, value, kViewers, out_.viewer);
      } else if (key == "interstitial_seconds") {
        // The lower bound also keeps the length above zero, which AdScreen relies on when it
        // divides by it to get the progress.
        Number(key, value, 0.5, kMaxVideoSeconds, out_.interstitialSeconds, "seconds from 0.5 to 120");
      } else if (key == "skip_after_seconds") {
        // Not compared with the video lengths here, since the keys may come in any order; AdScreen
        // caps it at the length of the ad it shows.
        Number(key, value, 0.0, kMaxVideoSeconds, out_.skipAfterSeconds, "seconds from 0 to 120");
      } else if (key == "rewarded_seconds") {
        Number(key, value, 0.5, kMaxVideoSeconds, out_.rewardedSeconds, "seconds from 0.5 to 120");
      } else {
        engine::Log::Error(prefix_ + "has no setting \"" + key + "\"; it is ignored");
      }
    }
  }

 private:
  void Refuse(const std::string& key, const json& value, const std::string& wanted) const {
    engine::Log::Error(prefix_ + key + " must be " + wanted + ", not " + Quote(value) + "; it keeps its packed value");
  }

  void Number(const std::string& key, const json& value, double min, double max, double& field,
              const std::string& wanted) const {
    // Both bounds are allowed, so a fill of 0 or 1 is accepted. A number written as a string, such
    // as "0.5", is refused.
    if (value.is_number() && value.get<double>() >= min && value.get<double>() <= max) {
      field = value.get<double>();
    } else {
      Refuse(key, value, wanted);
    }
  }

  void Latency(const json& value) const {
    const auto inRange = [](const json& v) {
      return v.is_number() && v.get<double>() >= 0.0 && v.get<double>() <= kMaxLatencyMs;
    };
    // The pair is accepted or refused as a whole, so the minimum can't end up above the maximum.
    // [300, 300] is a fixed latency; [1200, 300] is refused. The size is tested before the
    // elements are read.
    if (value.is_array() && value.size() == 2 && inRange(value[0]) && inRange(value[1]) &&
        value[0].get<double>() <= value[1].get<double>()) {
      out_.latencyMinMs = value[0].get<double>();
      out_.latencyMaxMs = value[1].get<double>();
    } else {
      Refuse("latency_ms", value, "[min, max] in milliseconds, 0 <= min <= max <= 60000");
    }
  }

  // Matches the whole word with its case, so "Worker" is refused. The known words are gathered on
  // the way, and a refused thread is told it must be one of "main", "worker". A value that is not
  // a string matches nothing and ends in the same refusal.
  template <class E>
  void Word(const std::string& key, const json& value, const Words<E>& words, E& field) const {
    std::string known;
    for (const auto& [word, e] : words) {
      if (value.is_string() && value.get<std::string>() == word) {
        field = e;
        return;
      }
      known += (known.empty() ? "\"" : ", \"") + std::string(word) + "\"";
    }
    Refuse(key, value, "one of " + known);
  }

  std::string prefix_;
  AdNetworkBehaviour& out_;
};

// A packed file that is missing or damaged is a fault of the build, told once per load.
AdSandboxSettings Packed(const std::filesystem::path& assetsDir) {
  AdSandboxSettings settings;
  const std::filesystem::path file = assetsDir / AdSandboxSettings::kFileName;
  std::string text, error;
  if (!engine::ReadWholeFile(file, text, kMaxFileBytes, &error)) {
    engine::Log::Error("Ad sandbox: the packed " + file.string() + " cannot be read (" + error +
                       "); the built-in settings are used");
    return settings;
  }
  // The result can be ignored: on failure Read has logged the error and left the built-in values
  // in place.
  AdSandboxSettings::Read(text, file.string(), settings);
  return settings;
}

}  // namespace

std::string_view AdNetworkName(AdNetwork network) { return kNetworkNames[static_cast<size_t>(network)]; }

std::string_view AdKindName(AdKind kind) { return kind == AdKind::Interstitial ? "interstitial" : "rewarded video"; }

bool AdSandboxSettings::Read(std::string_view text, const std::string& source, AdSandboxSettings& base) {
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // line tests for.
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    engine::Log::Error("Ad sandbox: " + source + " is damaged (" +
                       (document.is_discarded() ? "not JSON" : "not a JSON object") +
                       "); the packed settings are used");
    return false;
  }
  // Filled in as a copy and moved into base only at the end, so base is never seen half read.
  AdSandboxSettings read = base;
  for (const auto& [name, value] : document.items()) {
    std::optional<size_t> index;
    for (size_t i = 0; i < kNetworkNames.size(); ++i) {
      if (kNetworkNames[i] == name) index = i;
    }
    if (!index) {
      engine::Log::Error("Ad sandbox: " + source + ": there is no network \"" + name + "\"; it is ignored");
    } else if (!value.is_object()) {
      engine::Log::Error("Ad sandbox: " + source + ": " + name + " must be an object, not " + Quote(value) +
                         "; it keeps its packed settings");
    } else {
      NetworkReader(source, name, read.networks[*index]).Read(value);
    }
  }
  base = std::move(read);
  return true;
}

AdSandboxSettings AdSandboxSettings::Load(const std::filesystem::path& dataDir,
                                          const std::filesystem::path& assetsDir) {
  // Loaded even when the data folder has a file of its own, because the keys that file leaves out
  // keep these values.
  AdSandboxSettings settings = Packed(assetsDir);
  const std::filesystem::path file = dataDir / kFileName;
  std::error_code ec;
  // The error code overload doesn't throw; a path that can't be checked counts as no file. An
  // empty folder is ruled out first, as the bare file name would be looked up in the working
  // directory.
  if (dataDir.empty() || !std::filesystem::exists(file, ec)) return settings;
  std::string text, error;
  if (!engine::ReadWholeFile(file, text, kMaxFileBytes, &error)) {
    engine::Log::Error("Ad sandbox: " + file.string() + " is damaged (" + error + "); the packed settings are used");
    return settings;
  }
  Read(text, file.string(), settings);
  return settings;
}

}  // namespace platform
