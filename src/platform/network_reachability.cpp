/*
 * Answers from a fixed override if one is set, otherwise from the machine's network interfaces and
 * whether the configured server host is a loopback one.
 */
#include "platform/network_reachability.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <mutex>

namespace platform {
namespace {

// Guards the two values below; Current copies what it needs and scans the interfaces after
// releasing it.
std::mutex g_mutex;
std::optional<NetworkReachability::State> g_override;
std::string g_serverHost;

bool IsLoopbackHost(const std::string& host) {
  return host == "localhost" || host.starts_with("127.") || host == "::1" || host == "[::1]";
}

}  // namespace

NetworkReachability::State NetworkReachability::Current() {
  bool loopbackServer = false;
  {
    std::lock_guard lock(g_mutex);
    if (g_override) return *g_override;
    loopbackServer = IsLoopbackHost(g_serverHost);
  }
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return State::NotReachable;
  bool outside = false;
  bool loopback = false;
  for (const ifaddrs* a = list; a; a = a->ifa_next) {
    // An entry may come without an address, and an interface can be up yet have no working link;
    // neither counts.
    if (!a->ifa_addr || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
    if (a->ifa_flags & IFF_LOOPBACK) {
      loopback = true;
    } else {
      outside = true;
    }
  }
  freeifaddrs(list);
  return outside || (loopback && loopbackServer) ? State::ReachableViaLocalAreaNetwork : State::NotReachable;
}

void NetworkReachability::SetServerHost(const std::string& host) {
  std::lock_guard lock(g_mutex);
  g_serverHost = host;
}

void NetworkReachability::Override(std::optional<State> state) {
  std::lock_guard lock(g_mutex);
  // An empty value lifts the override, and Current looks at the interfaces again.
  g_override = state;
}

}  // namespace platform
