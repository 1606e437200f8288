#pragma once
// The scripted mode of the sandbox ad networks, for tests: every SDK call is recorded in order,
// and a test may force how the next loads and shows of a network end. Forced answers come at the
// start of the next frame, with no latency and, for shows, no screen; whatever is not forced
// behaves as the settings say. Installed once, before the networks are used, with
// AdSandbox::InstallScript. Main thread only.
//
// An answer no request asked for (a playable event for a foreign placement, a stray event
// string) is fired by the test itself: every SDK's events are public.

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/ad_sandbox_settings.h"

namespace platform {

// How a load ends.
struct AdLoadAnswer {
  enum class Result { Loaded, NoFill, Error, Silent };
  Result result = Result::Loaded;
  std::string error;  // the network's error text, for NoFill and Error
};

// How a shown ad ends: watched to the end and closed, skipped, closed before its end (a rewarded
// video's reward is lost), or not shown at all (nothing loaded, another ad on screen).
enum class AdViewEnd { Completed, Skipped, ClosedEarly, Failed };

struct AdCall {
  AdNetwork network;
  std::string call;  // "LoadInterstitial ca-app-pub-1/2", as each SDK words it
  bool operator==(const AdCall&) const = default;
};

class AdScript {
 public:
  void ForceLoad(AdNetwork network, AdKind kind, AdLoadAnswer answer);
  void ForceShow(AdNetwork network, AdKind kind, AdViewEnd end);

  const std::vector<AdCall>& calls() const { return calls_; }
  // The calls made to one network, in order.
  std::vector<std::string> CallsTo(AdNetwork network) const;

  // Used by the sandbox.
  void Record(AdNetwork network, std::string call) { calls_.push_back({network, std::move(call)}); }
  bool TakeLoad(AdNetwork network, AdKind kind, AdLoadAnswer& out);
  bool TakeShow(AdNetwork network, AdKind kind, AdViewEnd& out);

 private:
  std::vector<AdCall> calls_;
  std::map<std::pair<AdNetwork, AdKind>, std::deque<AdLoadAnswer>> loads_;
  std::map<std::pair<AdNetwork, AdKind>, std::deque<AdViewEnd>> shows_;
};

}  // namespace platform
