#pragma once
// How each sandbox ad network behaves, from "ad-sandbox.json": the data folder's copy when there is
// one, else the packed one in the assets. One object per network, named by its ADS name:
//
//   {"ADMOB": {"fill": 0.9, "latency_ms": [300, 1200], "thread": "worker", "failure": "none",
//              "error": "Internal error", "rewarded_outcome": "complete", "viewer": "watch",
//              "interstitial_seconds": 6, "skip_after_seconds": 3, "rewarded_seconds": 10}, ...}
//
// assets/README.md tells what each key means. A key left out keeps the packed value; a value out
// of range or of an unknown word keeps it too, with one error line naming it. A damaged file
// (unreadable, not a JSON object) gives one error line and the packed settings as a whole.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// In the order of their ADS values (ENGINEADS 1 ... APPLOVIN 6).
enum class AdNetwork { EngineAds, Admob, Vungle, IronSource, Facebook, AppLovin };
inline constexpr int kAdNetworkCount = 6;
// "ENGINEADS", "ADMOB", ...
std::string_view AdNetworkName(AdNetwork network);

enum class AdKind { Interstitial, Rewarded };
// "interstitial", "rewarded video".
std::string_view AdKindName(AdKind kind);

// Which thread the network's answers come from.
enum class AdThread { Main, Worker };
// What every load answers regardless of fill: None lets `fill` decide; Silent never answers.
enum class AdFailure { None, NoFill, Error, Silent };
// How the headless viewer ends a rewarded video: watched to the end; skipped once skipping is
// offered; closed at once.
enum class RewardedOutcome { Complete, Skip, CloseEarly };
// How the headless viewer ends an interstitial: watched to the end, or skipped once it may.
enum class InterstitialViewer { Watch, Skip };

struct AdNetworkBehaviour {
  double fill = 1.0;  // chance that a load finds an ad, 0..1
  double latencyMinMs = 200.0;
  double latencyMaxMs = 800.0;
  AdThread thread = AdThread::Main;
  AdFailure failure = AdFailure::None;
  std::string errorText = "Internal error";  // what an "error" failure reports
  RewardedOutcome rewardedOutcome = RewardedOutcome::Complete;
  InterstitialViewer viewer = InterstitialViewer::Watch;
  double interstitialSeconds = 6.0;
  double skipAfterSeconds = 3.0;  // an interstitial's skip control, a rewarded video's skip
  double rewardedSeconds = 10.0;
};

struct AdSandboxSettings {
  static constexpr const char* kFileName = "ad-sandbox.json";

  std::array<AdNetworkBehaviour, kAdNetworkCount> networks{};

  AdNetworkBehaviour& of(AdNetwork network) { return networks[static_cast<size_t>(network)]; }
  const AdNetworkBehaviour& of(AdNetwork network) const { return networks[static_cast<size_t>(network)]; }

  // The data folder's file over the packed one; the packed one over the built-in values.
  static AdSandboxSettings Load(const std::filesystem::path& dataDir, const std::filesystem::path& assetsDir);
  // `text` read over `base`; `source` names it in log lines. False, with `base` untouched and one
  // error line, when the document is not a JSON object.
  static bool Read(std::string_view text, const std::string& source, AdSandboxSettings& base);
};

}  // namespace platform
