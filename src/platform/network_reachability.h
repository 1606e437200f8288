#pragma once
// Whether the device has a network it could reach a server over, as a phone reports it: a quick
// look at the network interfaces, not a request. A machine with only its loopback interface can
// still reach a server on itself, so loopback counts when the framework's server is local.

#include <optional>
#include <string>

namespace platform {

class NetworkReachability {
 public:
  enum class State { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

  static State Current();
  // The host the framework talks to ("127.0.0.1", "ops.example.com"); decides whether loopback counts.
  static void SetServerHost(const std::string& host);
  // Tests and --offline fix the answer; nothing restores the real one.
  static void Override(std::optional<State> state);
};

}  // namespace platform
